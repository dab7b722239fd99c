/*
 * Update counts a running burst down while boosting torque and throttle.
 */
#include "vehicle/Others/VEKO_Nos.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "vehicle/Inputs/VEKO_MobileInputs.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_Nos)

void VEKO_Nos::Update() {
  VEKO_CarController* car = CarController();
  VEKO_Engine* eng = car ? car->Engine() : nullptr;
  if (!eng) return;
  // This check precedes the countdown, so a burst ends on the update after the timer reaches 0.1 s
  // or less, and the timer is refilled at once for the next burst.
  if (timer <= 0.1f) {
    nosInUse = false;
    car->NewUseNos = false;
    timer = kBurstSeconds + extraTime;
  }
  if (nosInUse) {
    timer = std::max(timer - engine::Time::deltaTime(), 0.0f);
    eng->Multiply(torqueMultiplier);
    car->NewUseNos = true;
    if (VEKO_MobileInputs* mobile = VEKO_MobileInputs::Current()) mobile->throttleInput += 0.8f;
  }
  amount = 1;
}
