#include "game/Scripts/CarRefitBtnItem.h"

#include <any>

#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(CarRefitBtnItem)

bool CarRefitBtnItem::ActiveCarHasSpoilerManager() {
  VEKO_SceneManager* sm = VEKO_SceneManager::Instance();
  VEKO_CarController* car = sm ? sm->activePlayerVehicle.get() : nullptr;
  VEKO_Customizer* c = car ? car->Customizer() : nullptr;
  return c && c->SpoilerManager();
}

void CarRefitBtnItem::OnClikSelect() {
  NAVO_UI_MainMenuManager* menu = NAVO_UI_MainMenuManager::Instance();
  if (!menu) return;
  menu->OnClickRefitCar(Index);
  // The refit panel is a screen of its own on the menu's CarRefitPanel object; without it these steps go.
  engine::SceneObject* panel = menu->CarRefitPanel.get();
  NAVO_CallOnComponent(panel, "CarRefitPanel", "RefreshUI");
  const bool spoilers = ActiveCarHasSpoilerManager();
  std::any usable = spoilers;
  NAVO_CallOnComponent(panel, "CarRefitPanel", "SetSpoilerTabInteractable", &usable);
  if (!spoilers) NAVO_CallOnComponent(panel, "CarRefitPanel", "OnClickSetColorBtn");
}
