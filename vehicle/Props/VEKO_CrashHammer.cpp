/*
 * Hangs the obstacle on its hinge, then pushes it along its own axes with a sine of the game time.
 */
#include "vehicle/Props/VEKO_CrashHammer.h"

#include <cmath>

#include "engine/core/Time.h"

CD_REGISTER(VEKO_CrashHammer)

void VEKO_CrashHammer::Start() {
  // Without a joint nothing would hold the hammer, so the component turns itself off.
  if (!BuildHinge()) SetEnabled(false);
}

void VEKO_CrashHammer::FixedUpdate() {
  if (!rigid) return;
  [[maybe_unused]] const float t = engine::Time::time();
  rigid->AddRelativeForce(torque * (length * std::sin(t * speed)), engine::ForceMode::Acceleration);
}
