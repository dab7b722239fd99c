/*
 * Measures a drag from the centre taken in Start, scales it by half the background width and
 * limits it to length 1, then moves the handle to match. Releasing the pointer sets both value and
 * handle back to the centre.
 */
#include "vehicle/UI/VEKO_UI_Joystick.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

CD_REGISTER(VEKO_UI_Joystick)

void VEKO_UI_Joystick::Start() {
  if (engine::RectTransform* bg = backgroundSprite.get())
    centerScreenPosition = engine::RectTransformUtility::WorldToScreenPoint(bg->transform().position());
}

void VEKO_UI_Joystick::OnDrag(engine::PointerEventData& eventData) {
  engine::RectTransform* bg = backgroundSprite.get();
  const engine::Vector2 d = eventData.position - centerScreenPosition;
  const float r = bg ? bg->sizeDelta().x / 2 : 0;
  if (r <= 0) {
    // A joystick without a background width has no radius to divide by: it reads the direction only.
    if (!warnedRadius_) {
      engine::Log::Warning("VEKO_UI_Joystick on {} has no background width; it reads the drag direction only.", name());
      warnedRadius_ = true;
    }
    // The length test avoids dividing by a length near zero; such a drag reads as no input.
    inputVector = d.magnitude() > 1e-5f ? d.normalized() : engine::Vector2{};
  } else if (d.magnitude() <= r) {
    // With a width of 200, r is 100: a drag of (30, 40) has length 50 and reads (0.3, 0.4), while
    // (300, 400) lies outside and is cut to (0.6, 0.8).
    inputVector = d / r;
  } else {
    inputVector = d.magnitude() > 1e-5f ? d.normalized() : engine::Vector2{};
  }
  // Scaling the limited value, not the raw drag, keeps the handle within the radius.
  if (engine::RectTransform* h = handleSprite.get()) h->SetAnchoredPosition(inputVector * r);
}

void VEKO_UI_Joystick::OnPointerUp(engine::PointerEventData&) { Release(); }

void VEKO_UI_Joystick::OnPointerDown(engine::PointerEventData&) {}

void VEKO_UI_Joystick::Release() {
  inputVector = {};
  if (engine::RectTransform* h = handleSprite.get()) h->SetAnchoredPosition({});
}
