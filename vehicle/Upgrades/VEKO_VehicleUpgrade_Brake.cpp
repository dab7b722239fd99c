/*
 * Scales the brake torque of every axle from a captured stock value. Both UpdateStats and Restore
 * go through CaptureStock first, so torque is written only after its stock value is held, and
 * repeated calls never stack.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Brake.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "vehicle/Upgrades/VEKO_UpgradeStep.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Axles.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_Brake)

bool VEKO_VehicleUpgrade_Brake::CaptureStock() {
  VEKO_CarController* car = CarController();
  VEKO_Axles* axles = car ? car->AxleManager() : nullptr;
  if (!axles || axles->Axles().empty()) {
    engine::Log::ErrorText(
        "Axles couldn't found in your vehicle. VEKO_VehicleUpgrade_Brake needs it to upgrade the brake level.");
    SetEnabled(false);
    return false;
  }
  // Axles differ in stock torque (front brakes are usually stronger); each keeps its own.
  for (auto& ref : axles->Axles()) {
    VEKO_Axle* axle = ref.get();
    if (!axle) continue;
    // An axle already in the list is skipped; otherwise a second call would take its upgraded
    // torque for stock.
    auto known = std::find_if(stock_.begin(), stock_.end(), [&](const Stock& s) { return s.axle.get() == axle; });
    if (known == stock_.end()) stock_.push_back({engine::Ref<VEKO_Axle>(axle), axle->maxBrakeTorque});
  }
  if (defBrake <= 0) {
    VEKO_Axle* front = car->FrontAxle();
    defBrake = front ? front->maxBrakeTorque : stock_.empty() ? 0 : stock_.front().torque;
    // The captured torque wins over the axle's current one, which may already be upgraded.
    for (const Stock& s : stock_)
      if (s.axle.get() == front) defBrake = s.torque;
  }
  return true;
}

// Stock 2000, efficiency 1.2 and level 3 give 2000 + 0.6 × 400 = 2240 N·m.
void VEKO_VehicleUpgrade_Brake::UpdateStats() {
  if (!CaptureStock()) return;
  for (Stock& s : stock_)
    if (VEKO_Axle* axle = s.axle.get()) axle->maxBrakeTorque = veko_upgrade::Stepped(s.torque, efficiency, level);
}

void VEKO_VehicleUpgrade_Brake::Restore() {
  level = 0;
  if (!CaptureStock()) return;
  for (Stock& s : stock_)
    if (VEKO_Axle* axle = s.axle.get()) axle->maxBrakeTorque = s.torque;
}
