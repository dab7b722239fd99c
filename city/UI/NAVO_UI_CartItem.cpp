/*
 * Fills one cart row, keeping its own copy of the item beside the two texts.
 */
#include "city/UI/NAVO_UI_CartItem.h"

CD_REGISTER(NAVO_UI_CartItem)

void NAVO_UI_CartItem::SetItem(const NAVO_CartItem& newItem) {
  item = newItem;
  if (engine::Text* t = itemNameText.get()) t->text = item.itemName;
  if (engine::Text* t = priceText.get()) t->text = "$ " + std::to_string(item.price);
}
