#include "game/Scripts/CarRefitBtnItem.h"

#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "game/Scripts/Garage/CarRefitPanel.h"

CD_REGISTER(CarRefitBtnItem)

void CarRefitBtnItem::OnClikSelect() {
  NAVO_UI_MainMenuManager* menu = NAVO_UI_MainMenuManager::Instance();
  if (!menu) return;
  menu->OnClickRefitCar(Index);
  // The refit panel is placed on the menu's CarRefitPanel object; without it these steps go.
  engine::SceneObject* holder = menu->CarRefitPanel.get();
  if (CarRefitPanel* panel = holder ? holder->GetComponentInChildren<CarRefitPanel>(true) : nullptr) {
    panel->RefreshUI();
    panel->ApplySpoilerRule(true);
  }
}
