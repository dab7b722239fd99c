/*
 * Switches the button's object off before removing the item, so the active check turns away
 * further clicks until the button is shown again.
 */
#include "city/UI/NAVO_UI_RemoveItem.h"

#include "city/Managers/NAVO_MainMenuManager.h"

CD_REGISTER(NAVO_UI_RemoveItem)

void NAVO_UI_RemoveItem::OnClick() {
  if (!button) button.Reset(GetComponent<engine::Button>());
  engine::Button* b = button.get();
  if (!b || !b->interactable() || !b->sceneObject().activeSelf()) return;
  b->sceneObject().SetActive(false);
  if (NAVO_MainMenuManager* showroom = NAVO_MainMenuManager::Instance()) showroom->RemoveItemFromCart(item);
}
