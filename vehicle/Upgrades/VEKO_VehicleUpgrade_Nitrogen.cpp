#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Nitrogen.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_Nitrogen)

void VEKO_VehicleUpgrade_Nitrogen::Initialize() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  const std::string key = LevelKey(car->sceneObject().name());
  const int stored = engine::KeyValueStore::Shared().GetInt(key, 0);
  if (stored >= 0 && stored <= kMaxLevel) level = stored;
  else
    engine::Log::Warning("Stored nitrous level {} under {} is outside 0..{}; keeping level {}.", stored, key, kMaxLevel,
                         level);
  Apply();
}

void VEKO_VehicleUpgrade_Nitrogen::UpdateStats() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  engine::KeyValueStore::Shared().SetInt(LevelKey(car->sceneObject().name()), level);
  Apply();
}

void VEKO_VehicleUpgrade_Nitrogen::Restore() {
  level = 0;
  Apply();
}

void VEKO_VehicleUpgrade_Nitrogen::Apply() {
  VEKO_CarController* car = CarController();
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  VEKO_Nos* nos = addons ? addons->Nos() : nullptr;
  if (!nos) return;
  // The level is the burst's extra length, set rather than added, so applying the loadout again does not
  // stack it and a finished burst refills to the same length.
  nos->extraTime = static_cast<float>(level < 0 ? 0 : level);
  if (!nos->nosInUse) nos->timer = VEKO_Nos::kBurstSeconds + nos->extraTime;
}
