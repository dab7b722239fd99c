#pragma once
// The price tag and buy button of one cosmetic shop item: shows "$" and the price until the item's key is in
// the key-value store. Ownership is what the customization choice buttons ask before fitting for good; a
// click puts the item in the showroom's cart and pays the cart at once.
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
  // The showroom paid its cart, whose first entry was `item1`: when that is this tag's item, it reads its
  // ownership again and the refit page redraws its choices.
  void PurchaseHidepricePanel(const NAVO_CartItem& item1);
  void OnPointerClick(engine::PointerEventData& eventData) override;

  CD_METHODS(RefreshPrice)

  void Awake() override;
  void OnEnable() override { RefreshPrice(); }

  // Pays the showroom's cart through the menu hub (which also redraws the cart list), or through the
  // showroom itself when the scene has no hub that pays.
  static void PayCart();
};
