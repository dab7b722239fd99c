/*
 * Applies the same torque, direction times force, in every physics step as long as the obstacle
 * has a body.
 */
#include "vehicle/Props/VEKO_CrashShredder.h"

#include <cmath>

#include "engine/core/Time.h"

CD_REGISTER(VEKO_CrashShredder)

void VEKO_CrashShredder::Start() { BuildHinge(); }

void VEKO_CrashShredder::FixedUpdate() {
  if (!rigid) return;
  [[maybe_unused]] const float t = engine::Time::time();
  rigid->AddRelativeTorque(direction * force, engine::ForceMode::Acceleration);
}
