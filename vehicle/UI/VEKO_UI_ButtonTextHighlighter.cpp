/*
 * Fades the text between its rest colour and targetTextColor. The pointer events only set a flag;
 * Update does the fading from whatever colour the text has now.
 */
#include "vehicle/UI/VEKO_UI_ButtonTextHighlighter.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

CD_REGISTER(VEKO_UI_ButtonTextHighlighter)

void VEKO_UI_ButtonTextHighlighter::Awake() {
  text.Reset(GetComponentInChildren<engine::Text>(true));
  animator.Reset(GetComponentInChildren<engine::Animator>(true));
  // Remembers the colour to return to, so it must be read before any tinting.
  if (engine::Text* t = text.get()) defaultTextColor = t->color;
}

void VEKO_UI_ButtonTextHighlighter::OnPointerEnter(engine::PointerEventData&) {
  highlighted = true;
  if (engine::Animator* a = animator.get()) a->Play(0, -1, 0);
}

void VEKO_UI_ButtonTextHighlighter::OnPointerExit(engine::PointerEventData&) { highlighted = false; }

void VEKO_UI_ButtonTextHighlighter::Update() {
  engine::Text* t = text.get();
  if (!t) return;
  // At 0.02 s per frame and speed 10, each frame closes 0.2 of the remaining gap; the clamp stops
  // a long frame from overshooting.
  t->color = engine::Color::Lerp(t->color, highlighted ? targetTextColor : defaultTextColor,
                                 engine::Mathf::Clamp01(engine::Time::deltaTime() * speed));
}

void VEKO_UI_ButtonTextHighlighter::Settle() {
  highlighted = false;
  if (engine::Text* t = text.get()) t->color = defaultTextColor;
}
