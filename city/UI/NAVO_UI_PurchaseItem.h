#pragma once
// A cosmetic item's price tag in the refit shop: knows whether its item was bought.
#include <optional>

#include "city/Base/ANAVO_Component.h"
#include "city/Managers/NAVO_CartItem.h"

class NAVO_UI_PurchaseItem : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_PurchaseItem, ANAVO_Component)

  std::optional<NAVO_CartItem> item;  ///< the item this tag sells
  bool isPurchased = false;

  // Reads whether the item was bought, as the tag does when it is switched on.
  void RefreshPrice();
  // The showroom paid its cart, whose first entry was `item1`: this tag redraws when it is that item.
  void PurchaseHidepricePanel(const NAVO_CartItem& item1);
};
