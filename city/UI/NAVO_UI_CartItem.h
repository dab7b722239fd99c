#pragma once
// One row of the cart list: the item's name and "$ " with its price.
#include "city/Base/ANAVO_Component.h"
#include "city/Managers/NAVO_CartItem.h"
#include "engine/ui/Text.h"

class NAVO_UI_CartItem : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_CartItem, ANAVO_Component)

  NAVO_CartItem item;
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Text> priceText;

  CD_FIELDS(item, itemNameText, priceText)

  void SetItem(const NAVO_CartItem& newItem);
};
