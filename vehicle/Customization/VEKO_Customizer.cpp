#include "vehicle/Customization/VEKO_Customizer.h"
#include "engine/core/JsonParse.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_CustomizationManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_DecalManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_NeonManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SirenManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Customizer)

VEKO_CustomizationLoadout* VEKO_Customizer::GetLoadout() {
  if (!loadout_) loadout_ = std::make_unique<VEKO_CustomizationLoadout>();
  return loadout_.get();
}

void VEKO_Customizer::Save() {
  engine::SerialContext ctx;
  engine::Json j = engine::FieldIO<VEKO_CustomizationLoadout>::Write(*GetLoadout(), ctx);
  engine::KeyValueStore::Shared().SetString(saveFileName, j.dump());
}

void VEKO_Customizer::Load() {
  auto& store = engine::KeyValueStore::Shared();
  if (!store.HasKey(saveFileName)) return;
  engine::Json j;
  std::string error;
  // Stored text that does not parse leaves the current loadout in place.
  if (!engine::TryParseJson(store.GetString(saveFileName), j, error) || !j.is_object()) {
    engine::Log::Warning("Stored loadout under {} is not readable; keeping the current one.", saveFileName);
    return;
  }
  auto fresh = std::make_unique<VEKO_CustomizationLoadout>();
  engine::SerialContext ctx;
  ctx.file = saveFileName;
  engine::FieldIO<VEKO_CustomizationLoadout>::Read(j, *fresh, ctx);
  loadout_ = std::move(fresh);
}

namespace {

template <class Manager>
void InitializeManager(engine::SceneObject& root) {
  if (Manager* m = root.GetComponentInChildren<Manager>(true)) m->Initialize();
}

}  // namespace

void VEKO_Customizer::Initialize() {
  GetLoadout();
  VEKO_CarController* car = CarController();
  if (!car) return;
  engine::SceneObject& root = car->sceneObject();
  InitializeManager<VEKO_VehicleUpgrade_PaintManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_WheelManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_UpgradeManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_SpoilerManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_SirenManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_CustomizationManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_DecalManager>(root);
  InitializeManager<VEKO_VehicleUpgrade_NeonManager>(root);
}
