#pragma once
// A performance upgrade step's price tag in the upgrade shop.
#include "city/Base/ANAVO_Component.h"

class NAVO_UI_PurchaseUpgrade : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_PurchaseUpgrade, ANAVO_Component)

  bool isUpgraded = false;

  // Redraws the tag from the car's upgrade levels, as when it is switched on.
  void RefreshPrice() {}
  void Refresh() { RefreshPrice(); }
  // Whether the next step of this upgrade is owned already.
  bool CheckPurchase() { return isUpgraded; }
};
