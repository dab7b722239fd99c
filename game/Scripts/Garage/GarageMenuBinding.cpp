// Points the garage screens' hooks at the menu hub of the framework, whenever one lives.
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "game/Scripts/Garage/GarageMenuLink.h"

namespace {

// The hooks are filled once, during static initialisation, whether or not a hub lives. Each call
// looks the hub up anew, so it reaches the current one. Without a hub the two actions do nothing
// and the two getters return null, which callers must check.
const bool kBound = [] {
  GarageMenuLink::showCarShopPanel = [] {
    if (NAVO_UI_MainMenuManager* hub = NAVO_UI_MainMenuManager::Instance()) hub->ShowCarShopPanel();
  };
  GarageMenuLink::resetAdInterval = [] {
    if (NAVO_UI_MainMenuManager* hub = NAVO_UI_MainMenuManager::Instance()) hub->ResetAdInterval();
  };
  GarageMenuLink::shopPanel = []() -> engine::SceneObject* {
    NAVO_UI_MainMenuManager* hub = NAVO_UI_MainMenuManager::Instance();
    return hub ? hub->ShopPanel.get() : nullptr;
  };
  GarageMenuLink::carRefitPanel = []() -> engine::SceneObject* {
    NAVO_UI_MainMenuManager* hub = NAVO_UI_MainMenuManager::Instance();
    return hub ? hub->CarRefitPanel.get() : nullptr;
  };
  return true;
}();

}  // namespace
