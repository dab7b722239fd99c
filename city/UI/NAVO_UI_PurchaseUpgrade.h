#pragma once
// The price tag and cart button of the next step of one performance upgrade, beside the upgrade's button.
// Each step costs more: a quarter of the base price at level 0, the base price at level 3.
#include "city/Base/ANAVO_Component.h"
#include "city/Managers/NAVO_CartItem.h"
#include "engine/ui/Text.h"
#include "vehicle/UI/VEKO_UI_Upgrade.h"

class NAVO_UI_PurchaseUpgrade : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_PurchaseUpgrade, ANAVO_Component)

  NAVO_CartItem item;  ///< its price is rewritten with the step price on every click
  int basePrice = 0;   ///< the item's price as the scene gave it, taken once at creation
  int maximumLevel = 5;
  engine::Ref<engine::SceneObject> pricePanel;  ///< shown while a further step can be bought
  engine::Ref<engine::Text> priceText;
  engine::Ref<VEKO_UI_Upgrade> upgradeUI;  ///< the upgrade button on the same object
  bool isUpgraded = false;

  CD_FIELDS(item, maximumLevel, pricePanel, priceText, upgradeUI)

  // The level the upgrade button's label shows; 0 when the label holds no whole number.
  int UpgradeLevel() const;
  // The next step's price: base × 1.5 × clamp((level + 1) / 6, 0, 1), towards zero.
  int UpgradePrice() const;
  static int StepPrice(int basePrice, int level);

  // Whether the upgrade is complete; redraws the price panel and label. False without an upgrade button.
  bool CheckPurchase();
  void Refresh();
  void RefreshPrice();
  // Puts the next step in the showroom's cart (or takes it out when the car already owns it).
  void OnPointerClick();

  CD_METHODS(OnPointerClick, RefreshPrice, Refresh)

  void Awake() override;
  void OnEnable() override { RefreshPrice(); }
  void Update() override { isUpgraded = CheckPurchase(); }

 private:
  bool FindUpgradeUI();
  void ShowPanel(bool show);
};
