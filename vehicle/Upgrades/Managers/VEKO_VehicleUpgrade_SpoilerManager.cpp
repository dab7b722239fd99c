/*
 * Shows one spoiler from the list and keeps it in the car's paint. A selection runs through Show,
 * which settles spoilerIndex, and then PaintFromLoadout, which needs that index to find the fitted
 * spoiler. A paid Upgrade also calls Refresh and, with autoSave, Save. Other managers can call
 * Paint directly to pass on a new body colour.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"

#include "engine/core/SceneObject.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_SpoilerManager)

void VEKO_VehicleUpgrade_SpoilerManager::SetAll(bool active) {
  for (auto& ref : spoilers)
    if (VEKO_VehicleUpgrade_Spoiler* s = ref.get()) s->sceneObject().SetActive(active);
}

void VEKO_VehicleUpgrade_SpoilerManager::Show(int index) {
  // Hiding all of them first keeps at most one visible, whichever was shown before.
  SetAll(false);
  // An index outside the list, or an empty entry, shows nothing and counts as none.
  if (index < 0 || index >= static_cast<int>(spoilers.size()) || !spoilers[static_cast<size_t>(index)]) {
    spoilerIndex = -1;
    return;
  }
  spoilerIndex = index;
  spoilers[static_cast<size_t>(index)]->sceneObject().SetActive(true);
}

void VEKO_VehicleUpgrade_SpoilerManager::PaintFromLoadout() {
  // Show stores either -1 or an index inside the list, so after this test the lookup below stays
  // in range as long as the list has not been shortened since.
  if (spoilerIndex == -1) return;
  VEKO_VehicleUpgrade_Spoiler* fitted = spoilers[static_cast<size_t>(spoilerIndex)].get();
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  // A spoiler without a body renderer is left unpainted on this path.
  if (!customizer || !fitted || !fitted->bodyRenderer) return;
  const engine::Color paint = customizer->GetLoadout()->paint;
  // With stock paint the spoilers keep the colour they have.
  if (!VEKO_CustomizationLoadout::IsStockPaint(paint)) Paint(paint);
}

void VEKO_VehicleUpgrade_SpoilerManager::Initialize() {
  if (spoilers.empty()) return;
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  Show(loadout->spoiler);
  PaintFromLoadout();
}

void VEKO_VehicleUpgrade_SpoilerManager::UpgradeWithoutSave(int index) {
  if (spoilers.empty()) return;
  Show(index);
  PaintFromLoadout();
}

void VEKO_VehicleUpgrade_SpoilerManager::Upgrade(int index, bool IsPay) {
  if (spoilers.empty()) return;
  Show(index);
  PaintFromLoadout();
  // An unpaid choice stays on the car but is neither recorded nor saved.
  if (!IsPay) return;
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}

void VEKO_VehicleUpgrade_SpoilerManager::Paint(engine::Color newColor) {
  // Nothing is painted while no spoiler is fitted; otherwise the hidden ones are painted along
  // with the visible one.
  if (spoilers.empty() || spoilerIndex == -1) return;
  for (auto& ref : spoilers)
    if (VEKO_VehicleUpgrade_Spoiler* s = ref.get()) s->UpdatePaint(newColor);
}

void VEKO_VehicleUpgrade_SpoilerManager::Restore() {
  spoilerIndex = -1;
  SetAll(false);
}

// Both leave spoilerIndex as it was, so the selection is still known afterwards.
void VEKO_VehicleUpgrade_SpoilerManager::DisableAll() { SetAll(false); }
void VEKO_VehicleUpgrade_SpoilerManager::EnableAll() { SetAll(true); }

void VEKO_VehicleUpgrade_SpoilerManager::GetAllSpoilers() {
  // Emptied first, so repeated calls do not duplicate entries.
  spoilers.clear();
  for (VEKO_VehicleUpgrade_Spoiler* s : GetComponentsInChildren<VEKO_VehicleUpgrade_Spoiler>(true))
    spoilers.emplace_back(s);
}
