#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Nitrogen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_Nitrogen)

void VEKO_VehicleUpgrade_Nitrogen::Initialize() {
  VEKO_CarController* car = CarController();
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  VEKO_Nos* nos = addons ? addons->Nos() : nullptr;
  if (!nos) return;
  std::string key = LevelKey(car->sceneObject().name());
  int stored = engine::KeyValueStore::Shared().GetInt(key, 0);
  // A stored level outside the upgrade's range would hand out an endless burst.
  nosLevel = std::clamp(stored, 0, kMaxLevel);
  if (nosLevel != stored)
    engine::Log::Warning("Stored nitrous level {} under {} is outside 0..{}; using {}.", stored, key, kMaxLevel,
                         nosLevel);
  nos->timer += static_cast<float>(nosLevel);
}
