/*
 * Applies stored performance levels to separate upgrade items and raises them one step per
 * purchase. The items are reached through accessors that share Item, which finds or creates the
 * component and caches it. Initialize copies the loadout's levels into the items and then starts
 * them. A purchase sets the new level, updates the stats and ends in RecordAndSave, whereas a
 * preview stops after the stats.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Brake.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Handling.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Nitrogen.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Speed.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_UpgradeManager)

template <class T>
T* VEKO_VehicleUpgrade_UpgradeManager::Item(engine::Ref<T>& cache, const char* name) {
  // Three sources in order: the cached reference, a component already among the children, and a
  // new child object. The search result is cached, so the search is not repeated while the
  // reference holds.
  if (!cache) cache.Reset(GetComponentInChildren<T>(true));
  if (!cache) {
    engine::SceneObject& child = sceneObject().CreateChild(name);
    // The new child sits exactly on the manager, without offset or rotation.
    child.transform().SetLocalPosition({});
    child.transform().SetLocalRotation(engine::Quaternion::identity());
    cache.Reset(&child.AddComponent<T>());
  }
  return cache.get();
}

// The name is used only when a child has to be created; an existing component is found by type,
// whatever its object is called.
VEKO_VehicleUpgrade_Engine* VEKO_VehicleUpgrade_UpgradeManager::Engine() { return Item(engine_, "Engine"); }
VEKO_VehicleUpgrade_Brake* VEKO_VehicleUpgrade_UpgradeManager::Brake() { return Item(brake_, "Brake"); }
VEKO_VehicleUpgrade_Handling* VEKO_VehicleUpgrade_UpgradeManager::Handling() { return Item(handling_, "Handling"); }
VEKO_VehicleUpgrade_Speed* VEKO_VehicleUpgrade_UpgradeManager::Speed() { return Item(speed_, "Speed"); }
VEKO_VehicleUpgrade_Nitrogen* VEKO_VehicleUpgrade_UpgradeManager::Nos() { return Item(nos_, "Nos"); }

// Reading a level goes through the accessor too, so the first read may create the item.
int VEKO_VehicleUpgrade_UpgradeManager::EngineLevel() { return Engine()->EngineLevel(); }
int VEKO_VehicleUpgrade_UpgradeManager::BrakeLevel() { return Brake()->BrakeLevel(); }
int VEKO_VehicleUpgrade_UpgradeManager::HandlingLevel() { return Handling()->HandlingLevel(); }
int VEKO_VehicleUpgrade_UpgradeManager::SpeedLevel() { return Speed()->SpeedLevel(); }
int VEKO_VehicleUpgrade_UpgradeManager::NosLevel() { return Nos()->NosLevel(); }

void VEKO_VehicleUpgrade_UpgradeManager::Initialize() {
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  // The level is handed over before the item's own Initialize runs, so that it starts with the
  // loadout's level; the pairs below keep the same order.
  Engine()->EngineLevel(loadout->engineLevel);
  Engine()->Initialize();
  Brake()->BrakeLevel(loadout->brakeLevel);
  Brake()->Initialize();
  Handling()->HandlingLevel(loadout->handlingLevel);
  Handling()->Initialize();
  Speed()->SpeedLevel(loadout->speedLevel);
  Speed()->Initialize();
  Nos()->NosLevel(loadout->nosLevel);
  Nos()->Initialize();
}

void VEKO_VehicleUpgrade_UpgradeManager::RecordAndSave() {
  // Refresh comes before Save, and it runs even when autoSave is off or there is no customizer.
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}

void VEKO_VehicleUpgrade_UpgradeManager::UpgradeEngine() {
  auto* item = Engine();
  // Level 4 still passes and becomes 5, the last step. At 5 the call returns without recording or
  // saving.
  if (item->level > 4) return;
  item->EngineLevel(item->level + 1);
  // The stats are updated once the new level is set, and the result is recorded last. The other
  // purchases follow the same order.
  item->UpdateStats();
  RecordAndSave();
}

void VEKO_VehicleUpgrade_UpgradeManager::UpgradeBrake() {
  auto* item = Brake();
  if (item->level > 4) return;
  item->BrakeLevel(item->level + 1);
  item->UpdateStats();
  RecordAndSave();
}

void VEKO_VehicleUpgrade_UpgradeManager::UpgradeHandling() {
  auto* item = Handling();
  if (item->level > 4) return;
  item->HandlingLevel(item->level + 1);
  item->UpdateStats();
  RecordAndSave();
}

void VEKO_VehicleUpgrade_UpgradeManager::UpgradeSpeed() {
  auto* item = Speed();
  if (item->level > 4) return;
  item->SpeedLevel(item->level + 1);
  item->UpdateStats();
  RecordAndSave();
}

void VEKO_VehicleUpgrade_UpgradeManager::UpgradeNos() {
  auto* item = Nos();
  // Same limit as the other items: the last purchase goes from 4 to 5.
  if (item->level > 4) return;
  item->NosLevel(item->level + 1);
  item->UpdateStats();
  RecordAndSave();
}

// The previews take the levels the steps reach (0..5); 5 is the fully upgraded look.
void VEKO_VehicleUpgrade_UpgradeManager::UpgradeEngineWithoutSave(int level) {
  // A level of 6 or more is ignored and the item keeps its current one.
  if (level > 5) return;
  // Writes the field directly and then updates the stats; RecordAndSave is left out, which makes
  // this a preview.
  Engine()->level = level;
  Engine()->UpdateStats();
}
void VEKO_VehicleUpgrade_UpgradeManager::UpgradeBrakeWithoutSave(int level) {
  if (level > 5) return;
  Brake()->level = level;
  Brake()->UpdateStats();
}
void VEKO_VehicleUpgrade_UpgradeManager::UpgradeHandlingWithoutSave(int level) {
  if (level > 5) return;
  Handling()->level = level;
  Handling()->UpdateStats();
}
void VEKO_VehicleUpgrade_UpgradeManager::UpgradeSpeedWithoutSave(int level) {
  if (level > 5) return;
  Speed()->level = level;
  Speed()->UpdateStats();
}

void VEKO_VehicleUpgrade_UpgradeManager::Restore() {
  // Each item undoes its own upgrade; nothing is recorded or saved here.
  Engine()->Restore();
  Brake()->Restore();
  Handling()->Restore();
  Speed()->Restore();
}
