/*
 * Fades a panel in with a routine that OnEnable starts from alpha 0; OnDisable stops it and makes
 * the panel transparent again.
 */
#include "city/UI/Animations/NAVO_UI_CanvasGroupFader.h"

#include "city/UI/Animations/NAVO_UI_Ease.h"

CD_REGISTER(NAVO_UI_CanvasGroupFader)

void NAVO_UI_CanvasGroupFader::OnEnable() {
  if (!canvasGroup) canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
  if (engine::CanvasGroup* g = canvasGroup.get()) {
    g->alpha = 0;
    StartRoutine(Fade());
  }
}

void NAVO_UI_CanvasGroupFader::OnDisable() {
  StopAllRoutines();
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
}

engine::Routine NAVO_UI_CanvasGroupFader::Fade() {
  float t = 1;
  while (t > 0) {
    t -= engine::Time::unscaledDeltaTime();
    engine::CanvasGroup* g = canvasGroup.get();
    if (!g) co_return;
    g->alpha = navo_ui::Ease(g->alpha, 1, 5);
    co_await engine::NextFrame();
  }
  // Easing only nears the target: at 60 frames/s about 0.5 % is still missing after the second, so
  // full alpha is set outright.
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 1;
}
