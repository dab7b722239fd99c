/*
 * Sets the stability part's traction help from its stock strength and the level. UpdateStats and
 * Restore share the captured stock value, and whichever runs first reads it before writing.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Handling.h"

#include "engine/core/Log.h"
#include "vehicle/Upgrades/VEKO_UpgradeStep.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

CD_REGISTER(VEKO_VehicleUpgrade_Handling)

namespace {
constexpr const char* kMissing =
    "Stability component couldn't found in the vehicle. VEKO_VehicleUpgrade_Handling needs it to upgrade handling.";
}

void VEKO_VehicleUpgrade_Handling::UpdateStats() {
  VEKO_CarController* car = CarController();
  VEKO_Stability* st = veko_upgrade::PartOrOff(*this, car ? car->Stability() : nullptr, kMissing);
  if (!st) return;
  // A stock strength of 0 is read again on each call, which still gives 0 at every level.
  if (defHandling <= 0) defHandling = st->tractionHelperStrength;
  // Stock 0.5 with efficiency 1.2 gives 0.6 at level 5.
  st->tractionHelperStrength = veko_upgrade::Stepped(defHandling, efficiency, level);
}

void VEKO_VehicleUpgrade_Handling::Restore() {
  // The level drops to 0 even when the stability part is missing.
  level = 0;
  VEKO_CarController* car = CarController();
  VEKO_Stability* st = veko_upgrade::PartOrOff(*this, car ? car->Stability() : nullptr, kMissing);
  if (!st) return;
  if (defHandling <= 0) defHandling = st->tractionHelperStrength;
  st->tractionHelperStrength = defHandling;
}

void VEKO_VehicleUpgrade_Handling::Update() {
  VEKO_CarController* car = CarController();
  if (car && car->Stability()) return;
  engine::Log::ErrorText(kMissing);
  SetEnabled(false);
}
