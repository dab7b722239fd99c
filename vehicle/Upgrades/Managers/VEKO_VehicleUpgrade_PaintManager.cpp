/*
 * Recolours the car by passing one colour to its painters, and carries the paint over to the
 * spoilers through the customizer. Paint, PaintWithoutSave and Initialize share PaintAll; only a
 * paid Paint goes on to Refresh and Save. Restore takes the other route and gives each painter the
 * colour of its own material.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"

#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Paint.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_PaintManager)

void VEKO_VehicleUpgrade_PaintManager::Initialize() {
  if (paints.empty()) return;
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  color = loadout->paint;
  // A stock value in the loadout stands for no custom paint, so the painters get their own
  // material colours instead of that value.
  if (VEKO_CustomizationLoadout::IsStockPaint(color)) Restore();
  else
    Paint(color, false);
  // Rebuilt on each call, so repeated initialization does not pile up entries. Painters without a
  // material add none: with materials on painters 0 and 2 only, the list has two entries and
  // painter 2 is at position 1.
  defaultColors.clear();
  for (auto& ref : paints)
    if (VEKO_VehicleUpgrade_Paint* p = ref.get(); p && p->paintMaterial)
      defaultColors.push_back(p->paintMaterial->GetColor(p->id));
}

void VEKO_VehicleUpgrade_PaintManager::PaintAll(engine::Color newColor) {
  color = newColor;
  for (auto& ref : paints)
    if (VEKO_VehicleUpgrade_Paint* p = ref.get()) p->UpdatePaint(color);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  VEKO_VehicleUpgrade_SpoilerManager* spoilers = customizer ? customizer->SpoilerManager() : nullptr;
  VEKO_CustomizationLoadout* loadout = customizer ? customizer->GetLoadout() : nullptr;
  // The spoilers get the colour held in the loadout, not newColor, so a preview does not put its
  // colour on them. Paint hands them the new one after a purchase.
  if (spoilers && loadout && !VEKO_CustomizationLoadout::IsStockPaint(loadout->paint)) spoilers->Paint(loadout->paint);
}

void VEKO_VehicleUpgrade_PaintManager::Paint(engine::Color newColor, bool IsPay) {
  if (paints.empty()) return;
  PaintAll(newColor);
  // An unpaid call ends here, with the colour shown but neither recorded nor saved.
  if (!IsPay) return;
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
  // A bought colour reaches the spoilers at once, not only on the next load.
  if (VEKO_VehicleUpgrade_SpoilerManager* spoilers = customizer ? customizer->SpoilerManager() : nullptr)
    spoilers->Paint(color);
}

void VEKO_VehicleUpgrade_PaintManager::PaintWithoutSave(engine::Color newColor) {
  if (paints.empty()) return;
  PaintAll(newColor);
}

void VEKO_VehicleUpgrade_PaintManager::Restore() {
  if (VEKO_CustomizationLoadout* loadout = Loadout()) color = loadout->paint;
  // Each painter goes back to its own shared material's colour, which painting never changes; pairing by
  // position with defaultColors would shift once a painter without a material sits in the list.
  for (auto& ref : paints)
    if (VEKO_VehicleUpgrade_Paint* p = ref.get(); p && p->paintMaterial)
      p->UpdatePaint(p->paintMaterial->GetColor(p->id));
}

void VEKO_VehicleUpgrade_PaintManager::GetAllPainters() {
  // Emptied first, so a second call does not list the same painters twice.
  paints.clear();
  for (VEKO_VehicleUpgrade_Paint* p : GetComponentsInChildren<VEKO_VehicleUpgrade_Paint>(true)) paints.emplace_back(p);
}
