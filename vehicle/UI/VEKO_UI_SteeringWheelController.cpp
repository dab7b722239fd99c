/*
 * Turns touches on a wheel image into a steering angle and a rounded input value. Init finds the
 * parts and registers pointer callbacks, which only store the pressed flag, the touch position and
 * the starting bearing. LateUpdate does the turning from that stored state, or runs the wheel back
 * to the centre when it is not held, and then derives input from the angle.
 */
#include "vehicle/UI/VEKO_UI_SteeringWheelController.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

CD_REGISTER(VEKO_UI_SteeringWheelController)

void VEKO_UI_SteeringWheelController::SteeringWheelInit() {
  steeringWheelTexture.Reset(GetComponent<engine::Image>());
  if (steeringWheelRect && !steeringWheelTexture) return;
  engine::Image* img = steeringWheelTexture.get();
  if (!img) return;
  steeringWheelRect.Reset(img->GetComponent<engine::RectTransform>());
  steeringWheelCanvasGroup.Reset(img->GetComponent<engine::CanvasGroup>());
  if (engine::RectTransform* r = steeringWheelRect.get()) {
    // The centre is read once, so later bearings are measured from where the wheel stood at this
    // moment.
    const engine::Vector3 p = r->transform().position();
    steeringWheelCenter = {p.x, p.y};
  }
  SteeringWheelEventsInit();
}

void VEKO_UI_SteeringWheelController::SteeringWheelEventsInit() {
  engine::Image* img = steeringWheelTexture.get();
  eventTrigger.Reset(img ? img->GetComponent<engine::EventTrigger>() : nullptr);
  engine::EventTrigger* trigger = eventTrigger.get();
  if (!trigger) return;
  engine::Ref<VEKO_UI_SteeringWheelController> self(this);
  trigger->AddEntry(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData e) {
    if (auto* w = self.get()) {
      w->steeringWheelPressed = true;
      w->steeringWheelTouchPos = e.position;
      // Starting from the press bearing makes the first change zero, so the wheel does not jump
      // when grabbed.
      w->steeringWheelTempAngle = w->Bearing(e.position);
    }
  });
  trigger->AddEntry(engine::EventTriggerType::Drag, [self](engine::PointerEventData e) {
    if (auto* w = self.get()) w->steeringWheelTouchPos = e.position;
  });
  trigger->AddEntry(engine::EventTriggerType::EndDrag, [self](engine::PointerEventData) {
    if (auto* w = self.get()) w->steeringWheelPressed = false;
  });
  // A tap without a drag sends no end-drag; without this the wheel would stay held at its angle.
  trigger->AddEntry(engine::EventTriggerType::PointerUp, [self](engine::PointerEventData) {
    if (auto* w = self.get()) w->steeringWheelPressed = false;
  });
}

// The angle from straight up is unsigned, 0 to 180: a touch directly right and one directly left
// both give 90.
float VEKO_UI_SteeringWheelController::Bearing(engine::Vector2 touch) const {
  const engine::Vector2 d = touch - steeringWheelCenter;
  const engine::Vector2 up{0, 1};
  const float lengths = d.magnitude() * up.magnitude();
  if (lengths < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos would give NaN.
  const float c = engine::Mathf::Clamp(engine::Vector2::Dot(up, d) / lengths, -1.0f, 1.0f);
  return std::acos(c) * engine::Mathf::Rad2Deg;
}

void VEKO_UI_SteeringWheelController::LateUpdate() {
  SteeringWheelControlling();
  input = GetSteeringWheelInput();
}

void VEKO_UI_SteeringWheelController::SteeringWheelControlling() {
  engine::RectTransform* rect = steeringWheelRect.get();
  engine::Image* img = steeringWheelTexture.get();
  if (!steeringWheelCanvasGroup || !rect) {
    if (img && img->sceneObject().activeSelf()) img->sceneObject().SetActive(false);
    return;
  }
  if (img && !img->sceneObject().activeSelf()) img->sceneObject().SetActive(true);

  if (steeringWheelPressed) {
    steeringWheelNewAngle = Bearing(steeringWheelTouchPos);
    if (engine::Vector2::Distance(steeringWheelTouchPos, steeringWheelCenter) > steeringWheelCenterDeadZoneRadius) {
      const float delta = steeringWheelNewAngle - steeringWheelTempAngle;
      // The side of the centre supplies the missing sign. Clockwise on the right, 80 to 90 adds
      // 10; clockwise on the left, 90 to 80 subtracts -10 and also adds 10.
      if (steeringWheelTouchPos.x > steeringWheelCenter.x) steeringWheelAngle += delta;
      else
        steeringWheelAngle -= delta;
    }
    steeringWheelAngle =
        engine::Mathf::Clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
    // Updated inside the dead zone too, so leaving it does not apply the turn made there in one
    // jump.
    steeringWheelTempAngle = steeringWheelNewAngle;
  } else {
    const float a = std::fabs(steeringWheelAngle);
    const bool nearZero = a < std::max(1e-6f * a, std::numeric_limits<float>::min() * 8);
    if (!nearZero) {
      // With speed 20 and 0.02 s frames a step is 40 degrees: 90, 50, 10, and then 10 is below 20
      // and snaps to 0. The return skips the redraw, which the next frame makes.
      if (std::fabs(steeringWheelResetPosSpeed) > a) {
        steeringWheelAngle = 0;
        return;
      }
      steeringWheelAngle = engine::Mathf::MoveTowards(steeringWheelAngle, 0,
                                                      steeringWheelResetPosSpeed * engine::Time::deltaTime() * 100);
    }
  }
  rect->transform().SetLocalEulerAngles({0, 0, -steeringWheelAngle});
}

float VEKO_UI_SteeringWheelController::GetSteeringWheelInput() const {
  if (steeringWheelMaximumsteerAngle == 0) return 0;  // no lock range: nothing to divide by
  // At 100 of 270 degrees the ratio is about 0.3704, which rounds to 0.37.
  return engine::Mathf::Round(steeringWheelAngle / steeringWheelMaximumsteerAngle * 100) / 100;
}

void VEKO_UI_SteeringWheelController::Release() {
  steeringWheelPressed = false;
  input = 0;
}
