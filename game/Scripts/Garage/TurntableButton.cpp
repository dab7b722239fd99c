/*
 * Opens the prize wheel from the main menu and shows how far the stored mileage is from a draw.
 * RefreshUI reads the store afresh, so it has to run after a mileage change.
 */
#include "game/Scripts/Garage/TurntableButton.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Garage/GarageMenuLink.h"

CD_REGISTER(TurntableButton)

void TurntableButton::OnClickGoTurntable() {
  if (TurntablePanel) TurntablePanel->sceneObject().SetActive(true);
}

void TurntableButton::ShowTurntablePanel() {
  OnClickGoTurntable();
  for (const auto& get : {GarageMenuLink::shopPanel, GarageMenuLink::carRefitPanel})
    if (get)
      if (engine::SceneObject* o = get()) o->SetActive(false);
}

void TurntableButton::OnClickShowTips() {
  if (TipsObj) TipsObj->SetActive(true);
}

void TurntableButton::Useprizedraw() {
  // The whole mileage goes, not just the cost of a draw: 350 becomes 0, not 150.
  engine::KeyValueStore::Shared().DeleteKey(kMileageKey);
  RefreshUI();
}

void TurntableButton::RefreshUI() {
  const int m = engine::KeyValueStore::Shared().GetInt(kMileageKey, 0);
  if (textMileage) textMileage->text = std::to_string(m);
  // At 50 the bar is a quarter full; at 200 it is full and the button is enabled.
  const bool ready = m >= kDrawMileage;
  if (pointObj) pointObj->SetActive(ready);
  // The bar shows the way to the draw mileage; a negative stored value counts as none.
  if (ImgMileage) ImgMileage->SetFillAmount(ready ? 1.0f : std::max(m, 0) / static_cast<float>(kDrawMileage));
  if (auto* b = GetComponent<engine::Button>()) b->SetEnabled(ready);
}
