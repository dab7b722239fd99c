/*
 * Watches one text in LateUpdate and starts Pop when its content differs from the last seen one.
 * The timer and the interacting flag keep a rapidly changing text from starting a pop per change.
 */
#include "city/UI/Animations/NAVO_UI_TextPopperOnTextChange.h"

#include "city/UI/Animations/NAVO_UI_Ease.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(NAVO_UI_TextPopperOnTextChange)

void NAVO_UI_TextPopperOnTextChange::OnDisable() {
  StopAllRoutines();
  timer = 0;
  interacting = false;
}

void NAVO_UI_TextPopperOnTextChange::LateUpdate() {
  if (!targetText) targetText.Reset(GetComponent<engine::Text>());
  engine::Text* t = targetText.get();
  if (!t) return;
  engine::Transform& tr = t->sceneObject().transform();
  // Taken before the first Pop enlarges the text, because later easing returns to this scale.
  if (navo_ui::IsZero(defaultScale)) defaultScale = tr.localScale();
  // oldText starts empty, so a text that already has content pops at the first look.
  if (t->text != oldText) timer = 1;
  oldText = t->text;
  if (timer <= 0) {
    timer = 0;
    interacting = false;
    tr.SetLocalScale(navo_ui::Ease(tr.localScale(), defaultScale, 5));
    return;
  }
  timer -= engine::Time::unscaledDeltaTime() * 3;
  // A text changing ten times a second refills the timer before its third of a second is over, so
  // it pops once.
  if (!interacting) StartRoutine(Pop());
}

engine::Routine NAVO_UI_TextPopperOnTextChange::Pop() {
  interacting = true;
  engine::Ref<engine::Text> label = targetText;
  if (!label) co_return;
  label->sceneObject().transform().SetLocalScale(label->sceneObject().transform().localScale() * 1.2f);
  float t = 1;
  while (t > 0) {
    t -= engine::Time::deltaTime();
    if (!label) co_return;
    engine::Transform& tr = label->sceneObject().transform();
    tr.SetLocalScale(navo_ui::Ease(tr.localScale(), defaultScale, 5));
    co_await engine::NextFrame();
  }
  if (label) label->sceneObject().transform().SetLocalScale(defaultScale);
}
