#include "city/UI/NAVO_UI_PurchaseItem.h"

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
  if (item == item1) CheckPurchase();
}

void NAVO_UI_PurchaseItem::OnPointerClick(engine::PointerEventData&) {
  if (!button || !button->interactable() || !button->sceneObject().activeSelf()) return;
  isPurchased = CheckPurchase();
}
