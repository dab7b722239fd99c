/*
 * Writes the active player car's live state into text widgets every frame. Update() takes the car
 * from the scene manager, fills the per-wheel rows, then the driving aids, speeds, gear and
 * inputs. It only reads from the car, and each write goes through Set(), so a panel may leave
 * widgets unassigned.
 */
#include "vehicle/UI/VEKO_Telemetry.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/UI/VEKO_NumberText.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Stability.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Telemetry)

namespace {
// Skips an unassigned or vanished text, which lets the callers below write without checks.
void Set(const VEKO_Telemetry::TextRef& t, std::string s) {
  if (engine::Text* x = t.get()) x->text = std::move(s);
}
}  // namespace

void VEKO_Telemetry::Update() {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
  // Done before the null test, so the reference is also cleared when there is no active car. The
  // texts then keep their last values.
  carController.Reset(car);
  if (!car) return;
  using N = VEKO_NumberText;

  const auto& wheels = car->AllWheelColliders();
  // Bounded by the car's wheels, the panel's rows and four: 6 wheels with 3 rows fill 3 rows. Row
  // i shows wheel i, so the order of wheelInfos decides which wheel appears where.
  const size_t count = std::min({wheels.size(), wheelInfos.size(), size_t{4}});
  for (size_t i = 0; i < count; ++i) {
    VEKO_WheelCollider* w = wheels[i].get();
    engine::WheelCollider* W = w ? w->WheelCollider() : nullptr;
    // An empty slot skips its row without shifting the later ones.
    if (!w || !W) continue;
    const WheelInfo& info = wheelInfos[i];
    Set(info.wheelName, "Name: " + W->sceneObject().name());
    // F0 rounds halves away from zero, so 812.5 shows as "RPM: 813".
    Set(info.RPM_Wheel, "RPM: " + N::F0(W->rpm()));
    Set(info.Torque_Wheel, "Torque: " + N::F0(W->motorTorque));
    Set(info.Brake_Wheel, "Brake: " + N::F0(W->brakeTorque));
    Set(info.Force_Wheel, "Force: " + N::F0(w->bumpForce));
    Set(info.Angle_Wheel, "Angle: " + N::F0(W->steerAngle));
    Set(info.Sideways_Wheel, "Slip_Sd: " + N::F2(w->wheelSlipAmountSideways));
    Set(info.Forward_Wheel, "Slip_Fwd: " + N::F2(w->wheelSlipAmountForward));
    // While the last hit still holds a collider but the wheel is off the ground, the label is a
    // bare "Hit: ".
    if (const engine::Collider* hit = w->wheelHit.collider.get())
      Set(info.GroundHit_Wheel, W->isGrounded() ? "Hit: " + hit->sceneObject().name() : std::string("Hit: "));
  }

  if (VEKO_Stability* s = car->Stability()) {
    // The std::string is needed because two character pointers cannot be added.
    Set(ABS, std::string("ABS: ") + (s->ABSEngaged ? "Engaged" : "Not Engaged"));
    Set(ESP, std::string("ESP: ") + (s->ESPEngaged ? "Engaged" : "Not Engaged"));
    Set(TCS, std::string("TCS: ") + (s->TCSEngaged ? "Engaged" : "Not Engaged"));
  } else {
    // A car without the stability component gets its own wording, distinct from an aid that is
    // merely idle.
    Set(ABS, "ABS: Not Equipped");
    Set(ESP, "ESP: Not Equipped");
    Set(TCS, "TCS: Not Equipped");
  }

  Set(wheelSpeed, "Wheel Speed Average: " + N::F0(car->wheelRPM2Speed));
  Set(physicalSpeed, "Physical Speed: " + N::F0(car->speed));
  Set(engineRPM, "Engine RPM: " + N::F0(car->engineRPM));
  Set(finalTorque, "Final Torque: " + N::F0(car->producedDifferentialTorque));
  // Direction is tested first, so reverse wins over neutral. currentGear counts from 0, so 0 shows
  // as "Gear: 1".
  if (car->direction != 1) Set(gear, "Gear: R");
  else if (car->NGearNow)
    Set(gear, "Gear: N");
  else
    Set(gear, "Gear: " + std::to_string(car->currentGear + 1));
  Set(controllable, std::string("Controllable: ") + (car->IsControllableByPlayer() ? "True" : "False"));

  Set(throttle_P, "Player Throttle: " + N::F2(car->throttleInput_P));
  Set(steer_P, "Player Steer: " + N::F2(car->steerInput_P));
  Set(brake_P, "Player Brake: " + N::F2(car->brakeInput_P));
  Set(handbrake_P, "Player Handbrake: " + N::F2(car->handbrakeInput_P));
  Set(clutch_P, "Player Clutch: " + N::F2(car->clutchInput_P));
  Set(throttle_V, "Vehicle Throttle: " + N::F2(car->throttleInput_V));
  Set(steer_V, "Vehicle Steer: " + N::F2(car->steerInput_V));
  Set(brake_V, "Vehicle Brake: " + N::F2(car->brakeInput_V));
  Set(handbrake_V, "Vehicle Handbrake: " + N::F2(car->handbrakeInput_V));
  Set(clutch_V, "Vehicle Clutch: " + N::F2(car->clutchInput_V));
}
