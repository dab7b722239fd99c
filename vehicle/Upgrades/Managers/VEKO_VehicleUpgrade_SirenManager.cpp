/*
 * Switches siren objects on and off so that a selection shows at most one, with sirenIndex naming
 * it. Initialize, Upgrade and UpgradeWithoutSave go through Show, which checks the index; Upgrade
 * then adds Refresh and, with autoSave, Save. An empty siren list makes these three return at
 * once.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SirenManager.h"

#include "engine/core/SceneObject.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_SirenManager)

void VEKO_VehicleUpgrade_SirenManager::SetAll(bool active) {
  for (auto& ref : sirens)
    if (VEKO_VehicleUpgrade_Siren* s = ref.get()) s->sceneObject().SetActive(active);
}

void VEKO_VehicleUpgrade_SirenManager::Show(int index) {
  // Everything is hidden before the index is checked, so the previous siren disappears for a bad
  // index too. With three sirens, index 5 hides them all and leaves sirenIndex at -1.
  SetAll(false);
  // An index outside the list (a stored one after the list shrank) shows nothing and counts as none.
  if (index < 0 || index >= static_cast<int>(sirens.size())) {
    sirenIndex = -1;
    return;
  }
  sirenIndex = index;
  if (VEKO_VehicleUpgrade_Siren* s = sirens[static_cast<size_t>(index)].get()) s->sceneObject().SetActive(true);
}

void VEKO_VehicleUpgrade_SirenManager::Initialize() {
  if (sirens.empty()) return;
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  Show(loadout->siren);
}

void VEKO_VehicleUpgrade_SirenManager::UpgradeWithoutSave(int index) {
  if (sirens.empty()) return;
  Show(index);
}

void VEKO_VehicleUpgrade_SirenManager::Upgrade(int index) {
  if (sirens.empty()) return;
  Show(index);
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}

void VEKO_VehicleUpgrade_SirenManager::Restore() {
  sirenIndex = -1;
  SetAll(false);
}

// These two leave sirenIndex alone; EnableAll shows the whole list at once, beyond the single
// siren that Show allows.
void VEKO_VehicleUpgrade_SirenManager::DisableAll() { SetAll(false); }
void VEKO_VehicleUpgrade_SirenManager::EnableAll() { SetAll(true); }

void VEKO_VehicleUpgrade_SirenManager::GetAllSirens() {
  // Emptied first, so a repeated call does not add the same sirens again.
  sirens.clear();
  for (VEKO_VehicleUpgrade_Siren* s : GetComponentsInChildren<VEKO_VehicleUpgrade_Siren>(true)) sirens.emplace_back(s);
}
