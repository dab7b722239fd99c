/*
 * Drives the four tabs of the refit page and redraws the colour, spoiler and wheel choices on
 * them. Tab clicks go through ShowTab, which swaps tab images, pages and buy-button groups
 * together. A tap on a choice resets the choices of its kind first and then hands over to the
 * chosen widget's own OnClick. The panel keeps no record of the selection itself; ownership is
 * read from the price tag on a choice's buy button.
 */
#include "game/Scripts/Garage/CarRefitPanel.h"

#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(CarRefitPanel)

namespace {

// The price tag sits on the buy button's object, so a choice without a buy button has no tag
// either.
NAVO_UI_PurchaseItem* Tag(VEKO_UI_ChoiceButton& w) {
  return w.buyButton ? w.buyButton->GetComponent<NAVO_UI_PurchaseItem>() : nullptr;
}
// A choice without a price tag is nothing to sell, so it counts as owned.
bool CheckPurchase(VEKO_UI_ChoiceButton& w) {
  NAVO_UI_PurchaseItem* t = Tag(w);
  return t ? t->CheckPurchase() : true;
}
// Reads the tag's stored flag without calling its CheckPurchase; both callers have run that on the
// choice beforehand.
bool IsPurchased(VEKO_UI_ChoiceButton& w) {
  NAVO_UI_PurchaseItem* t = Tag(w);
  return t ? t->isPurchased : true;
}
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
// Buy button hidden, normal background, selection hidden.
void Plain(VEKO_UI_ChoiceButton& w) {
  Show(w.buyButton, false);
  if (w.Bg && !w.Bgs.empty()) w.Bg->sprite = w.Bgs[0];
  Show(w.selectObj, false);
}
void TabImage(const engine::Ref<engine::Button>& b, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
              bool current) {
  const size_t which = current ? 1 : 0;
  // A tab with only one sprite gets its normal image but keeps that image when it becomes current.
  if (!b || which >= sprites.size()) return;
  if (auto* img = b->GetComponent<engine::Image>()) img->sprite = sprites[which];
}
template <class W>
W* At(const std::vector<engine::Ref<W>>& list, int i, const char* what) {
  // A negative, too large or empty slot gives null, so the click handlers leave before they have
  // reset a single choice.
  if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
    engine::Log::Warning("Refit panel: no {} choice at {}", what, i);
    return nullptr;
  }
  return list[i].get();
}

}  // namespace

void CarRefitPanel::ShowTab(Tab tab) {
  TabImage(colorBtn, ColorBtnSprites, tab == Tab::Color);
  TabImage(spoilerBtn, SpoilerBtnSprites, tab == Tab::Spoiler);
  TabImage(wheelBtn, WheelBtnSprites, tab == Tab::Wheel);
  TabImage(carsBtn, CarsBtnSprites, tab == Tab::Cars);
  Show(ColorPanel, tab == Tab::Color);
  Show(SpoilerPanel, tab == Tab::Spoiler);
  Show(WheelPanel, tab == Tab::Wheel);
  Show(CarsPanel, tab == Tab::Cars);
  if (tab == Tab::Cars) {
    // The cars page replaces the refit page; the buy-button groups keep their state for the way back.
    sceneObject().SetActive(false);
    return;
  }
  Show(ColorsBuyBtns, tab == Tab::Color);
  Show(SpoilerBuyBtns, tab == Tab::Spoiler);
  Show(WheellBuyBtns, tab == Tab::Wheel);
  sceneObject().SetActive(true);
}

void CarRefitPanel::OnClickSetColorBtn() { ShowTab(Tab::Color); }
void CarRefitPanel::OnClickSpoilerBtn() { ShowTab(Tab::Spoiler); }
void CarRefitPanel::OnClickWheelBtn() { ShowTab(Tab::Wheel); }
void CarRefitPanel::OnClickCarsBtn() { ShowTab(Tab::Cars); }

void CarRefitPanel::RefreshUI() {
  for (const auto& r : SetColorObjs)
    if (VEKO_UI_Color* w = r.get()) {
      Plain(*w);
      CheckPurchase(*w);
      Show(w->lockObj, !IsPurchased(*w));
    }
  for (const auto& r : SetSpolierObjs)
    if (VEKO_UI_Spoiler* w = r.get()) {
      Plain(*w);
      // Index -1 stands for no spoiler, which cannot be locked, so its tag is not even asked.
      Show(w->lockObj, w->index != -1 && !CheckPurchase(*w));
    }
  for (const auto& r : SetWheelsObjs)
    if (VEKO_UI_Wheel* w = r.get()) {
      Plain(*w);
      Show(w->lockObj, !CheckPurchase(*w));
    }
}

void CarRefitPanel::OnClickSetColor(int i) {
  VEKO_UI_Color* chosen = At(SetColorObjs, i, "colour");
  if (!chosen) return;
  // The reset covers the chosen colour too, so it has to come before the buy button is shown and
  // OnClick runs; afterwards it would wipe out both.
  for (const auto& r : SetColorObjs)
    if (VEKO_UI_Color* w = r.get()) {
      Plain(*w);
      CheckPurchase(*w);
    }
  Show(chosen->buyButton, true);
  chosen->OnClick();
}

void CarRefitPanel::OnClickSetSpoiler(int i) {
  VEKO_UI_Spoiler* chosen = At(SetSpolierObjs, i, "spoiler");
  if (!chosen) return;
  for (const auto& r : SetSpolierObjs)
    if (VEKO_UI_Spoiler* w = r.get()) {
      Plain(*w);
      if (w->index != -1) CheckPurchase(*w);
    }
  // An unowned spoiler with index 2 gets its buy button; an owned one, or index -1, keeps it
  // hidden.
  Show(chosen->buyButton, chosen->index != -1 && !IsPurchased(*chosen));
  chosen->OnClick();
}

void CarRefitPanel::OnClickSetWheel(int i) {
  VEKO_UI_Wheel* chosen = At(SetWheelsObjs, i, "wheel");
  if (!chosen) return;
  for (const auto& r : SetWheelsObjs)
    if (VEKO_UI_Wheel* w = r.get()) {
      Plain(*w);
      Show(w->lockObj, !CheckPurchase(*w));
    }
  Show(chosen->buyButton, true);
  Show(chosen->selectObj, false);
  chosen->OnClick();
}

bool CarRefitPanel::ActiveCarHasSpoilers() const {
  auto* sm = world().FindObjectOfType<VEKO_SceneManager>();
  VEKO_CarController* car = sm ? sm->activePlayerVehicle.get() : nullptr;
  VEKO_Customizer* c = car ? car->Customizer() : nullptr;
  return c && c->SpoilerManager();
}

void CarRefitPanel::ApplySpoilerRule(bool switchTabWhenNone) {
  const bool has = ActiveCarHasSpoilers();
  if (spoilerBtn) spoilerBtn->SetInteractable(has);
  if (!has && switchTabWhenNone) OnClickSetColorBtn();
}

void CarRefitPanel::OnEnable() {
  RefreshUI();
  auto* sm = world().FindObjectOfType<VEKO_SceneManager>();
  // Without an active car the rule is skipped and the spoiler button keeps its state, since
  // ActiveCarHasSpoilers would answer no. False leaves the open tab alone, so ShowTab, which
  // activates this object, is not called from here.
  if (sm && sm->activePlayerVehicle) ApplySpoilerRule(false);
}
