#include "city/UI/NAVO_UI_PurchaseItem.h"

#include "engine/storage/KeyValueStore.h"

CD_REGISTER(NAVO_UI_PurchaseItem)

void NAVO_UI_PurchaseItem::RefreshPrice() {
  isPurchased = item && engine::KeyValueStore::Shared().HasKey(item->saveKey);
}

void NAVO_UI_PurchaseItem::PurchaseHidepricePanel(const NAVO_CartItem& item1) {
  if (item && *item == item1) RefreshPrice();
}
