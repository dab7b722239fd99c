/*
 * Puts a chosen material on up to four body projectors and remembers each choice as an index into
 * the decals list, with -1 for none. A purchase goes through UpgradeWithoutSave, then Refresh,
 * then Save when the customizer's autoSave is on, while a preview stops after the first step.
 * Initialize works the other way, from the loadout's indices to the projectors. The loops over
 * locations rely on the enum running without gaps from Front (0) to Right (3).
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_DecalManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Decal.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_DecalManager)

VEKO_VehicleUpgrade_Decal* VEKO_VehicleUpgrade_DecalManager::Item(int location) {
  switch (location) {
    case Front: return decalFront.get();
    case Back: return decalBack.get();
    case Left: return decalLeft.get();
    case Right: return decalRight.get();
    default: return nullptr;
  }
}

// Returns the address of the member so that callers can overwrite the choice. Null marks a
// location outside 0..3, which is how UpgradeWithoutSave turns away a bad location before touching
// anything.
int* VEKO_VehicleUpgrade_DecalManager::Index(int location) {
  switch (location) {
    case Front: return &index_decalFront;
    case Back: return &index_decalBack;
    case Left: return &index_decalLeft;
    case Right: return &index_decalRight;
    default: return nullptr;
  }
}

int VEKO_VehicleUpgrade_DecalManager::FindMaterialIndex(const std::shared_ptr<engine::Material>& material) const {
  // The search runs to the end, so the last match wins: a material at 1 and 3 gives 3. A null
  // material matches nothing and gives -1.
  int found = -1;
  for (size_t i = 0; i < decals.size(); ++i)
    if (decals[i] && decals[i] == material) found = static_cast<int>(i);
  return found;
}

void VEKO_VehicleUpgrade_DecalManager::UpgradeWithoutSave(int location, std::shared_ptr<engine::Material> material) {
  int* index = Index(location);
  if (!index) return;
  // The projector is optional: without one the choice is still recorded below.
  if (VEKO_VehicleUpgrade_Decal* d = Item(location)) {
    d->sceneObject().SetActive(true);
    d->SetDecal(material);
  }
  *index = FindMaterialIndex(material);
}

void VEKO_VehicleUpgrade_DecalManager::Upgrade(int location, std::shared_ptr<engine::Material> material) {
  UpgradeWithoutSave(location, std::move(material));
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}

void VEKO_VehicleUpgrade_DecalManager::BlankAll(bool active) {
  for (int l = Front; l <= Right; ++l)
    if (VEKO_VehicleUpgrade_Decal* d = Item(l)) {
      // Without a blank material the projector keeps its old one and only its visibility changes.
      if (decal_Null) d->SetDecal(decal_Null);
      d->sceneObject().SetActive(active);
    }
}

void VEKO_VehicleUpgrade_DecalManager::Initialize() {
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  index_decalFront = loadout->decalIndexFront;
  index_decalBack = loadout->decalIndexBack;
  index_decalLeft = loadout->decalIndexLeft;
  index_decalRight = loadout->decalIndexRight;
  // Hidden first, so a location that is skipped below does not go on showing an earlier decal.
  BlankAll(false);
  if (decals.empty()) return;
  for (int l = Front; l <= Right; ++l) {
    // A reference, so that the reset to -1 below reaches the member itself.
    int& index = *Index(l);
    if (index == -1) continue;
    // A stored index outside the list (the list was shortened since) means no decal there.
    if (index < 0 || index >= static_cast<int>(decals.size()) || !decals[static_cast<size_t>(index)]) {
      engine::Log::Warning("Decal index {} at location {} is outside the {} decals of {}; showing none.", index, l,
                           decals.size(), DisplayName());
      index = -1;
      continue;
    }
    if (VEKO_VehicleUpgrade_Decal* d = Item(l)) {
      d->sceneObject().SetActive(true);
      d->SetDecal(decals[static_cast<size_t>(index)]);
    }
  }
}

void VEKO_VehicleUpgrade_DecalManager::Restore() {
  BlankAll(false);
  // Forgotten too, so a later decal bought at one location does not record the old ones at the others.
  index_decalFront = index_decalBack = index_decalLeft = index_decalRight = -1;
}

// Neither call touches the stored indices, and EnableAll shows blanked projectors, not the chosen
// decals.
void VEKO_VehicleUpgrade_DecalManager::DisableAll() { BlankAll(false); }
void VEKO_VehicleUpgrade_DecalManager::EnableAll() { BlankAll(true); }
