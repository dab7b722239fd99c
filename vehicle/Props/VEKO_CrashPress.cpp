/*
 * Pushes the body up and down with a sine of the game time; the hinge result is not checked, so
 * the pushes need only a body.
 */
#include "vehicle/Props/VEKO_CrashPress.h"

#include <cmath>

#include "engine/core/Time.h"

CD_REGISTER(VEKO_CrashPress)

void VEKO_CrashPress::Start() { BuildHinge(); }

void VEKO_CrashPress::FixedUpdate() {
  if (!rigid) return;
  [[maybe_unused]] const float t = engine::Time::time();
  rigid->AddRelativeForce(engine::Vector3::up() * (length * std::sin(t * speed)), engine::ForceMode::Acceleration);
}
