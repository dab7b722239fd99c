/*
 * Drives a single neon projector by swapping its material, and keeps the choice as an index into
 * the neons list. Callers reach the projector through Neon(), which finds or creates it on first
 * use. Upgrade builds on UpgradeWithoutSave and adds Refresh and the optional Save, while
 * Initialize applies the index held in the loadout.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_NeonManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_NeonManager)

VEKO_VehicleUpgrade_Neon* VEKO_VehicleUpgrade_NeonManager::Neon() {
  // An existing neon among the children is preferred; one is created only when the search finds
  // nothing, and later calls reuse the reference.
  if (!neon_) neon_.Reset(GetComponentInChildren<VEKO_VehicleUpgrade_Neon>(true));
  if (!neon_) {
    engine::SceneObject& child = sceneObject().CreateChild("Neon");
    child.transform().SetLocalPosition({});
    child.transform().SetLocalRotation(engine::Quaternion::identity());
    neon_.Reset(&child.AddComponent<VEKO_VehicleUpgrade_Neon>());
  }
  return neon_.get();
}

int VEKO_VehicleUpgrade_NeonManager::FindMaterialIndex(const std::shared_ptr<engine::Material>& material) const {
  // The last match wins, so a material at 0 and 2 gives 2; one that is not listed gives -1.
  int found = -1;
  for (size_t i = 0; i < neons.size(); ++i)
    if (neons[i] == material) found = static_cast<int>(i);
  return found;
}

void VEKO_VehicleUpgrade_NeonManager::Initialize() {
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  VEKO_VehicleUpgrade_Neon* neon = Neon();
  // Blanked before the index is checked, so both early returns below leave no earlier neon
  // material in place.
  neon->SetNeonMaterial(neon_Null);
  index = loadout->neonIndex;
  if (index == -1) return;
  // A stored index outside the list (the list was shortened since) means no neon.
  if (index < 0 || index >= static_cast<int>(neons.size()) || !neons[static_cast<size_t>(index)]) {
    engine::Log::Warning("Neon index {} is outside the {} neons of {}; showing none.", index, neons.size(),
                         DisplayName());
    index = -1;
    return;
  }
  neon->sceneObject().SetActive(true);
  neon->SetNeonMaterial(neons[static_cast<size_t>(index)]);
}

void VEKO_VehicleUpgrade_NeonManager::UpgradeWithoutSave(std::shared_ptr<engine::Material> material) {
  VEKO_VehicleUpgrade_Neon* neon = Neon();
  neon->sceneObject().SetActive(true);
  // The lookup has to come before the move below, which leaves the pointer empty.
  index = FindMaterialIndex(material);
  neon->SetNeonMaterial(std::move(material));
}

void VEKO_VehicleUpgrade_NeonManager::Upgrade(std::shared_ptr<engine::Material> material) {
  UpgradeWithoutSave(std::move(material));
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}

void VEKO_VehicleUpgrade_NeonManager::Restore() {
  // Without a blank material the call changes nothing, and the projector stays visible.
  if (!neon_Null) return;
  Neon()->SetNeonMaterial(neon_Null);
  Neon()->sceneObject().SetActive(false);
}

void VEKO_VehicleUpgrade_NeonManager::DisableAll() {
  Neon()->SetNeonMaterial(neon_Null);
  Neon()->sceneObject().SetActive(false);
}

// Shows the projector with the blank material, not with the neon that index points to.
void VEKO_VehicleUpgrade_NeonManager::EnableAll() {
  Neon()->SetNeonMaterial(neon_Null);
  Neon()->sceneObject().SetActive(true);
}
