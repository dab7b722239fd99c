#pragma once
// The price tag and buy button of one cosmetic shop item: shows "$" and the price until the item's key is in
// the key-value store. Ownership is what the customization choice buttons ask before fitting for good.
// The cart side of a click (and the refit screen's redraw) belongs to the shop and menu screens.
#include "city/Base/ANAVO_Component.h"
#include "city/Managers/NAVO_CartItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/IVEKO_PurchaseTag.h"

class NAVO_UI_PurchaseItem : public ANAVO_Component, public IVEKO_PurchaseTag, public engine::IPointerClickHandler {
 public:
  CD_COMPONENT(NAVO_UI_PurchaseItem, ANAVO_Component)

  NAVO_CartItem item;  ///< the item sold; the cart holds copies, equal by value
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Button> button;
  bool isPurchased = false;

  CD_FIELDS(item, priceText)

  bool CheckPurchase() override;
  void CheckOnclickPurchase() override { CheckPurchase(); }
  void RefreshPrice() { CheckPurchase(); }
  // The showroom paid its cart, whose first entry was `item1`: this tag redraws when it is that item. The
  // refit screen's redraw comes with that screen.
  void PurchaseHidepricePanel(const NAVO_CartItem& item1);
  // Puts the item into the cart and pays it; that belongs to the shop screens, which complete it.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  CD_METHODS(RefreshPrice)

  void Awake() override;
  void OnEnable() override { RefreshPrice(); }
};
