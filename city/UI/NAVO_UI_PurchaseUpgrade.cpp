/*
 * Prices the next upgrade step from the level printed on the upgrade button's label, so that text
 * is the source of the level here. Update repeats the check, which lets the price and panel follow
 * the label without being notified. A click stores the current step price in the item and hands it
 * to the showroom.
 */
#include "city/UI/NAVO_UI_PurchaseUpgrade.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "city/Managers/NAVO_MainMenuManager.h"
#include "vehicle/UI/VEKO_UI_Upgrade.h"

CD_REGISTER(NAVO_UI_PurchaseUpgrade)

bool NAVO_UI_PurchaseUpgrade::FindUpgradeUI() {
  if (!upgradeUI) upgradeUI.Reset(GetComponent<VEKO_UI_Upgrade>());
  return static_cast<bool>(upgradeUI);
}

void NAVO_UI_PurchaseUpgrade::ShowPanel(bool show) {
  if (engine::SceneObject* p = pricePanel.get()) p->SetActive(show);
}

void NAVO_UI_PurchaseUpgrade::Awake() {
  FindUpgradeUI();
  isUpgraded = CheckPurchase();
  // Kept apart because clicks overwrite item.price. With a base of 1000, the first click stores
  // 250; pricing level 1 from that would give 125 instead of 500.
  basePrice = item.price;
  ShowPanel(!isUpgraded);
  if (engine::Text* t = priceText.get()) t->text = isUpgraded ? "" : "$" + std::to_string(item.price);
}

int NAVO_UI_PurchaseUpgrade::UpgradeLevel() const {
  const VEKO_UI_Upgrade* ui = upgradeUI.get();
  const engine::Text* label = ui ? ui->levelText.get() : nullptr;
  if (!label) return 0;
  const std::string& s = label->text;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  int level = 0;
  auto [end, ec] = std::from_chars(first, last, level);
  // The whole trimmed text must be a number: " 3 " gives 3, while "3/5", an empty label or a value
  // too large for int gives 0.
  return ec == std::errc() && end == last ? level : 0;
}

int NAVO_UI_PurchaseUpgrade::StepPrice(int basePrice, int level) {
  // At level 2 the factor is 3 / 6 = 0.5, so a base of 1000 costs 750. From level 5 on the factor
  // stays at 1, which caps the price at one and a half times the base.
  const float factor = std::clamp((static_cast<float>(level) + 1.0f) / 6.0f, 0.0f, 1.0f);
  const float price = static_cast<float>(basePrice) * 1.5f * factor;
  // A designer's huge base price must not overflow the conversion.
  if (price >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (price <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(price);
}

int NAVO_UI_PurchaseUpgrade::UpgradePrice() const { return StepPrice(basePrice, UpgradeLevel()); }

bool NAVO_UI_PurchaseUpgrade::CheckPurchase() {
  if (!FindUpgradeUI()) return false;
  const int level = UpgradeLevel();
  isUpgraded = level >= maximumLevel;
  ShowPanel(level < maximumLevel);
  if (engine::Text* t = priceText.get()) t->text = isUpgraded ? "" : "$" + std::to_string(UpgradePrice());
  return isUpgraded;
}

void NAVO_UI_PurchaseUpgrade::Refresh() {
  if (FindUpgradeUI()) upgradeUI->Refresh();
}

void NAVO_UI_PurchaseUpgrade::RefreshPrice() {
  if (!FindUpgradeUI()) return;
  isUpgraded = CheckPurchase();
  upgradeUI->ShowLevel();
}

void NAVO_UI_PurchaseUpgrade::OnPointerClick() {
  // isUpgraded comes from the latest check, so a finished upgrade adds nothing to the cart.
  if (!FindUpgradeUI() || !upgradeUI->isActiveAndEnabled() || !sceneObject().activeSelf() || isUpgraded) return;
  item.price = UpgradePrice();
  if (NAVO_MainMenuManager* showroom = NAVO_MainMenuManager::Instance()) showroom->CheckUpgradePurchased(item);
}
