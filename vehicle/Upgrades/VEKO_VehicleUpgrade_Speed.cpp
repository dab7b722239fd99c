/*
 * Sets the differential's final drive from the stock ratio and the level; the stock ratio is
 * captured before the first write, so repeated calls do not lower it further.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Speed.h"

#include "engine/core/Log.h"
#include "vehicle/Upgrades/VEKO_UpgradeStep.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Differential.h"

CD_REGISTER(VEKO_VehicleUpgrade_Speed)

namespace {
constexpr const char* kMissing =
    "Differential couldn't found in the vehicle. VEKO_VehicleUpgrade_Speed needs it to upgrade the speed level";
}

void VEKO_VehicleUpgrade_Speed::UpdateStats() {
  VEKO_CarController* car = CarController();
  VEKO_Differential* diff = veko_upgrade::PartOrOff(*this, car ? car->Differential() : nullptr, kMissing);
  if (!diff) return;
  if (defRatio <= 0) defRatio = diff->finalDriveRatio;
  // Stock 4 with efficiency 1.2 has the target 4 - 1.6 × 0.2 = 3.68, reached at level 5; level 3
  // gives 3.808.
  diff->finalDriveRatio = veko_upgrade::SteppedRatio(defRatio, efficiency, level);
}

void VEKO_VehicleUpgrade_Speed::Restore() {
  level = 0;
  VEKO_CarController* car = CarController();
  VEKO_Differential* diff = veko_upgrade::PartOrOff(*this, car ? car->Differential() : nullptr, kMissing);
  if (!diff) return;
  if (defRatio <= 0) defRatio = diff->finalDriveRatio;
  diff->finalDriveRatio = defRatio;
}
