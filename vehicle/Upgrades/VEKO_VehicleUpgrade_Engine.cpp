/*
 * Sets the engine's peak torque from the stock value and the level. The stock value is read once,
 * before the first write, and each later result is worked out from it, so applying a level twice
 * changes nothing.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"

#include "engine/core/Log.h"
#include "vehicle/Upgrades/VEKO_UpgradeStep.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_VehicleUpgrade_Engine)

namespace {
constexpr const char* kMissing =
    "Engine couldn't found in the vehicle. VEKO_VehicleUpgrade_Engine needs it to upgrade the engine level";
}

void VEKO_VehicleUpgrade_Engine::UpdateStats() {
  VEKO_CarController* car = CarController();
  VEKO_Engine* engine = veko_upgrade::PartOrOff(*this, car ? car->Engine() : nullptr, kMissing);
  if (!engine) return;
  if (defEngine <= 0) defEngine = engine->maximumTorqueAsNM;
  // Stock 300, efficiency 1.2 and level 2 give 300 + 0.4 × 60 = 324 N·m.
  engine->maximumTorqueAsNM = veko_upgrade::Stepped(defEngine, efficiency, level);
}

void VEKO_VehicleUpgrade_Engine::Restore() {
  level = 0;
  VEKO_CarController* car = CarController();
  VEKO_Engine* engine = veko_upgrade::PartOrOff(*this, car ? car->Engine() : nullptr, kMissing);
  if (!engine) return;
  if (defEngine <= 0) defEngine = engine->maximumTorqueAsNM;
  engine->maximumTorqueAsNM = defEngine;
}

// Catches an engine that goes missing between upgrades; switching off follows the message.
void VEKO_VehicleUpgrade_Engine::Update() {
  VEKO_CarController* car = CarController();
  if (car && car->Engine()) return;
  engine::Log::ErrorText(kMissing);
  SetEnabled(false);
}
