/*
 * Passes a click to the menu with this entry's Index; without a menu nothing happens.
 */
#include "game/Scripts/CarUIBtnItem.h"

#include "city/UI/NAVO_UI_MainMenuManager.h"

CD_REGISTER(CarUIBtnItem)

void CarUIBtnItem::Start() { SetBackground(1); }

void CarUIBtnItem::OnClikSelect() {
  if (NAVO_UI_MainMenuManager* menu = NAVO_UI_MainMenuManager::Instance()) menu->OnClickSwitchCar(Index);
}
