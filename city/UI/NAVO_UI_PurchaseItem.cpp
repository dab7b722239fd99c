/*
 * Keeps one item's price label in step with the store and turns a click into a purchase.
 * CheckPurchase reads ownership and rewrites the label, and creation, enabling, clicks and paid
 * carts all go through it. The store decides; isPurchased is just the last answer read.
 */
#include "city/UI/NAVO_UI_PurchaseItem.h"

#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/UI/NAVO_UI_Calls.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(NAVO_UI_PurchaseItem)

void NAVO_UI_PurchaseItem::Awake() {
  button.Reset(GetComponent<engine::Button>());
  RefreshPrice();
}

bool NAVO_UI_PurchaseItem::CheckPurchase() {
  isPurchased = engine::KeyValueStore::Shared().HasKey(item.saveKey);
  if (engine::Text* t = priceText.get()) t->text = isPurchased ? "" : "$" + std::to_string(item.price);
  return isPurchased;
}

void NAVO_UI_PurchaseItem::PurchaseHidepricePanel(const NAVO_CartItem& item1) {
  if (!(item == item1)) return;
  CheckPurchase();
  // The refit page belongs to the garage screens; it is reached by its type name.
  if (engine::Component* refit = navo_ui::FindByTypeName("CarRefitPanel")) refit->CallMethod("RefreshUI");
}

void NAVO_UI_PurchaseItem::PayCart() {
  engine::World* w = engine::World::CurrentOrNull();
  NAVO_UI_MainMenuManager* hub = w ? w->FindObjectOfType<NAVO_UI_MainMenuManager>() : nullptr;
  // A true result means the hub took the call, so the showroom is not asked to pay the same cart a
  // second time. With no hub, or one that refuses, the showroom pays directly.
  if (hub && hub->CallMethod("PurchaseCart")) return;
  if (NAVO_MainMenuManager* showroom = NAVO_MainMenuManager::Instance()) showroom->PurchaseCart();
}

void NAVO_UI_PurchaseItem::OnPointerClick(engine::PointerEventData&) {
  if (!button || !button->interactable() || !button->sceneObject().activeSelf()) return;
  isPurchased = CheckPurchase();
  NAVO_MainMenuManager* showroom = NAVO_MainMenuManager::Instance();
  if (!showroom) return;
  showroom->CheckItemPurchased(item);
  PayCart();
}
