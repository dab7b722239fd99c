/*
 * Holds the loadout in memory and moves it between the key-value store and the car's managers. On
 * attaching, the stored loadout is read first if autoLoadLoadout is set; then the lifecycle hook
 * picked by initializeMethod leads to Initialize, which runs each manager found. Managers are
 * looked up on first use and cached, and a car may lack any of them. Save writes the loadout in
 * memory, while Delete removes the stored entry and restores the managers.
 */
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

CD_REGISTER(VEKO_Customizer)

template <class M>
M* VEKO_Customizer::Find(engine::Ref<M>& cache) {
  // A failed search leaves the cache empty and is repeated on the next call, so a manager added
  // later is still found.
  if (!cache) cache.Reset(GetComponentInChildren<M>(true));
  return cache.get();
}

VEKO_VehicleUpgrade_PaintManager* VEKO_Customizer::PaintManager() { return Find(paint_); }
VEKO_VehicleUpgrade_WheelManager* VEKO_Customizer::WheelManager() { return Find(wheel_); }
VEKO_VehicleUpgrade_UpgradeManager* VEKO_Customizer::UpgradeManager() { return Find(upgrade_); }
VEKO_VehicleUpgrade_SpoilerManager* VEKO_Customizer::SpoilerManager() { return Find(spoiler_); }
VEKO_VehicleUpgrade_SirenManager* VEKO_Customizer::SirenManager() { return Find(siren_); }
VEKO_VehicleUpgrade_CustomizationManager* VEKO_Customizer::CustomizationManager() { return Find(tuning_); }
VEKO_VehicleUpgrade_DecalManager* VEKO_Customizer::DecalManager() { return Find(decal_); }
VEKO_VehicleUpgrade_NeonManager* VEKO_Customizer::NeonManager() { return Find(neon_); }

VEKO_CustomizationLoadout* VEKO_Customizer::GetLoadout() {
  if (!loadout_) loadout_ = std::make_unique<VEKO_CustomizationLoadout>();
  return loadout_.get();
}

void VEKO_Customizer::Save() { engine::KeyValueStore::Shared().SetString(saveFileName, GetLoadout()->ToJson().dump()); }

void VEKO_Customizer::Load() {
  auto& store = engine::KeyValueStore::Shared();
  if (!store.HasKey(saveFileName)) return;
  const std::string text = store.GetString(saveFileName);
  if (text.empty()) {
    // The next GetLoadout call makes a default loadout, so empty text ends up as stock.
    loadout_.reset();
    return;
  }
  engine::Json j;
  std::string error;
  auto fresh = std::make_unique<VEKO_CustomizationLoadout>();
  // Stored text that does not read leaves the current loadout in place.
  if (!engine::TryParseJson(text, j, error) || !VEKO_CustomizationLoadout::FromJson(j, *fresh, error)) {
    engine::Log::Warning("Stored loadout under {} is not readable ({}); keeping the current one.", saveFileName, error);
    return;
  }
  // The old loadout is freed here, so a pointer taken from GetLoadout before must not be used
  // after Load.
  loadout_ = std::move(fresh);
}

// Applies what is in memory and reads nothing from the store itself, so Load has to come first for
// stored choices to show.
void VEKO_Customizer::Initialize() {
  GetLoadout();
  if (auto* m = PaintManager()) m->Initialize();
  if (auto* m = WheelManager()) m->Initialize();
  if (auto* m = UpgradeManager()) m->Initialize();
  if (auto* m = SpoilerManager()) m->Initialize();
  if (auto* m = SirenManager()) m->Initialize();
  if (auto* m = CustomizationManager()) m->Initialize();
  if (auto* m = DecalManager()) m->Initialize();
  if (auto* m = NeonManager()) m->Initialize();
}

void VEKO_Customizer::Delete() {
  auto& store = engine::KeyValueStore::Shared();
  if (store.HasKey(saveFileName)) store.DeleteKey(saveFileName);
  // Replaced before the managers restore, so any of them that reads the loadout finds default
  // values.
  loadout_ = std::make_unique<VEKO_CustomizationLoadout>();
  if (auto* m = PaintManager()) m->Restore();
  if (auto* m = WheelManager()) m->Restore();
  if (auto* m = UpgradeManager()) m->Restore();
  if (auto* m = SpoilerManager()) m->Restore();
  if (auto* m = SirenManager()) m->Restore();
  if (auto* m = CustomizationManager()) m->Restore();
  if (auto* m = DecalManager()) m->Restore();
  if (auto* m = NeonManager()) m->Restore();
}

// Covers spoiler, siren, decals and neon; paint, wheels, upgrades and tuning are not touched.
void VEKO_Customizer::HideAll() {
  if (auto* m = SpoilerManager()) m->DisableAll();
  if (auto* m = SirenManager()) m->DisableAll();
  if (auto* m = DecalManager()) m->DisableAll();
  if (auto* m = NeonManager()) m->DisableAll();
}

void VEKO_Customizer::ShowAll() {
  if (auto* m = SpoilerManager()) m->EnableAll();
  if (auto* m = SirenManager()) m->EnableAll();
  if (auto* m = DecalManager()) m->EnableAll();
  if (auto* m = NeonManager()) m->EnableAll();
}

void VEKO_Customizer::AttachToCarController() {
  VEKO_Component::AttachToCarController();
  // Loading precedes Initialize, since AtCreation would otherwise apply the default loadout.
  if (autoLoadLoadout) Load();
  if (initializeMethod == InitializeMethod::AtCreation) Initialize();
}

void VEKO_Customizer::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  // Runs on each call of this hook, so the loadout is applied again every time.
  if (initializeMethod == InitializeMethod::WhenEnabled) Initialize();
}

void VEKO_Customizer::StartComponent() {
  VEKO_Component::StartComponent();
  if (initializeMethod == InitializeMethod::AtFirstFrame) Initialize();
  else if (initializeMethod == InitializeMethod::DelayedWithFixedUpdate)
    StartRoutine(Delayed());
}

engine::Routine VEKO_Customizer::Delayed() {
  // Holds the managers back until a physics step has passed after StartComponent.
  co_await engine::WaitForFixedUpdate();
  Initialize();
}
