#pragma once
// The main menu's screens: panels, money and price texts and the car purchase button.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class NAVO_UI_MainMenuManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_UI_MainMenuManager, ANAVO_Manager)

  std::vector<engine::Ref<engine::SceneObject>> panels;
  engine::Ref<engine::Text> panelTitleText;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> vehiclePriceText;
  engine::Ref<engine::Button> purchaseVehicleButton;

  CD_FIELDS(panels, panelTitleText, moneyText, vehiclePriceText, purchaseVehicleButton)

  // Redraws the shown car's stat bars, name, picture and stars.
  void CheckCurrentVehicle() {}
};
