/*
 * Turns the wheels' mean sideways slip into a small roll angle and eases an anchor object towards
 * it. FixedUpdate computes the angle at the physics rate, and Update smooths the motion at the
 * frame rate. The two share tiltAngles.
 */
#include "vehicle/Others/VEKO_BodyTilt.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "vehicle/Vehicle/VEKO_AeroDynamics.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_BodyTilt)

VEKO_BodyTilt_Anchor* VEKO_BodyTilt::Anchor() {
  if (!anchor) anchor.Reset(GetComponentInChildren<VEKO_BodyTilt_Anchor>(true));
  if (!anchor) {
    engine::SceneObject& child = sceneObject().CreateChild("VEKO_BodyTilt_Anchor");
    child.transform().SetLocalPosition({});
    child.transform().SetLocalRotation(engine::Quaternion::identity());
    anchor.Reset(&child.AddComponent<VEKO_BodyTilt_Anchor>());
  }
  VEKO_CarController* car = CarController();
  VEKO_AeroDynamics* aero = car ? car->AeroDynamics() : nullptr;
  // Repeated on each call so that the pivot follows a centre of mass that moves; without a marker
  // the anchor stays where it was.
  if (engine::Transform* com = aero ? aero->COM() : nullptr) anchor->transform().SetPosition(com->position());
  return anchor.get();
}

void VEKO_BodyTilt::Reload() {
  tiltAngles = {};
  targetRotation = engine::Quaternion::identity();
  // Reload also runs while the car is being switched off or destroyed: level an anchor that exists, make none.
  if (!anchor) anchor.Reset(GetComponentInChildren<VEKO_BodyTilt_Anchor>(true));
  if (VEKO_BodyTilt_Anchor* a = anchor.get()) a->transform().SetLocalRotation(engine::Quaternion::identity());
}

void VEKO_BodyTilt::FixedUpdate() {
  VEKO_CarController* car = CarController();
  averageSidewaysSlip = 0;
  if (car && !car->AllWheelColliders().empty()) {
    float sum = 0;
    for (const auto& w : car->AllWheelColliders())
      if (w) sum += w->wheelSlipAmountSideways;
    averageSidewaysSlip = sum / static_cast<float>(car->AllWheelColliders().size());
  }
  // Example with the defaults: four wheels with slips summing to 1.2 average 0.3, giving -0.6
  // degrees; an average of 1.5 would give -3 and is held at -2.
  float roll = engine::Mathf::Clamp(kSlipToRoll * averageSidewaysSlip * tiltMultiplier, -maxTiltAngle, maxTiltAngle);
  // Update blends from the anchor's current rotation, so a single NaN would stay in it for good.
  if (!std::isfinite(roll)) roll = 0;
  tiltAngles = {roll, 0};
}

void VEKO_BodyTilt::Update() {
  targetRotation = engine::Quaternion::Euler(tiltAngles.y, 0, tiltAngles.x);
  engine::Transform& t = Anchor()->transform();
  // At 0.02 s per frame the fraction is 0.1: a target of -0.6 degrees is approached by -0.06
  // first, then by a tenth of what remains.
  t.SetLocalRotation(
      engine::Quaternion::Slerp(t.localRotation(), targetRotation, engine::Time::deltaTime() * kSmoothingRate));
}
