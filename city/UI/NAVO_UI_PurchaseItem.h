#pragma once
// The price tag and buy button of one cosmetic shop item: shows "$" and the price until the item's key is in
// the key-value store. Ownership is what the customization choice buttons ask before fitting for good.
// The cart side of a click (and the refit screen's redraw) belongs to the shop and menu screens.
#include <memory>
#include <string>

#include "city/Base/ANAVO_Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/IVEKO_PurchaseTag.h"

// One item of the shop; the same record is shared by the price tags and the cart.
struct NAVO_CartItem {
  enum class CartItemType { Paint, Wheel, Spoiler, Decal, Neon, UpgradeEngine, UpgradeHandling, UpgradeSpeed };
  CartItemType itemType = CartItemType::Paint;
  std::string saveKey;  ///< key-value store key whose presence marks the item as owned
  std::string itemName;
  int price = 0;  ///< money
  NAVO_CartItem() = default;
  NAVO_CartItem(CartItemType type, std::string key, std::string name, int cost)
      : itemType(type), saveKey(std::move(key)), itemName(std::move(name)), price(cost) {}
  CD_PLAIN_FIELDS(itemType, saveKey, itemName, price)
};

CD_ENUM_NAMES(NAVO_CartItem::CartItemType, "Paint", "Wheel", "Spoiler", "Decal", "Neon", "UpgradeEngine",
              "UpgradeHandling", "UpgradeSpeed")

class NAVO_UI_PurchaseItem : public ANAVO_Component, public IVEKO_PurchaseTag, public engine::IPointerClickHandler {
 public:
  CD_COMPONENT(NAVO_UI_PurchaseItem, ANAVO_Component)

  NAVO_CartItem item;  ///< the item sold; the cart holds a pointer to it
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Button> button;
  bool isPurchased = false;

  CD_FIELDS(item, priceText)

  bool CheckPurchase() override;
  void CheckOnclickPurchase() override { CheckPurchase(); }
  void RefreshPrice() { CheckPurchase(); }
  // Called by the cart purchase with the first item paid; the refit screen's redraw comes with that screen.
  void PurchaseHidepricePanel(const NAVO_CartItem* item1);
  // Puts the item into the cart and pays it; that belongs to the shop screens, which complete it.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  CD_METHODS(RefreshPrice)

  void Awake() override;
  void OnEnable() override { RefreshPrice(); }
};
