/*
 * Leads from the customization screen back to the main menu panel, unless the cart still holds
 * something. It hides the hub's panels itself and then shows its own target.
 */
#include "city/UI/NAVO_UI_CustomizationBackButton.h"

#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "engine/core/World.h"

CD_REGISTER(NAVO_UI_CustomizationBackButton)

void NAVO_UI_CustomizationBackButton::OnClick() {
  NAVO_MainMenuManager* showroom = NAVO_MainMenuManager::Instance();
  // Without a showroom there is no cart to check, so leaving is allowed.
  if (showroom && !showroom->itemsInCart.empty()) {
    NAVO_UI_Informer::Show("You've left items in your cart, please clear or purchase the items!");
    return;
  }
  NAVO_UI_MainMenuManager* hub = world().FindObjectOfType<NAVO_UI_MainMenuManager>();
  if (!hub) return;
  // The hub's own page switch: every menu panel hidden, then this one shown, titled.
  for (const auto& p : hub->panels)
    if (engine::SceneObject* o = p.get()) o->SetActive(false);
  // Shown after the loop because this panel may itself be in the hub's list and have just been
  // hidden.
  if (engine::SceneObject* o = mainMenuPanel.get()) o->SetActive(true);
  if (engine::Text* t = hub->panelTitleText.get()) t->text = "Main Menu";
}
