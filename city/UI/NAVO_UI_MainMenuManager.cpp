/*
 * Runs the main menu: its pages, car shop, refit list, cart, player name, adverts and timed car
 * loans. The catalogue and the showroom's selectedVehicleIndex are the shared state: a click sets
 * the index, EnableVehicle puts that car up, and the buttons follow from whether the car is owned.
 * Both button lists keep one place per catalogue car, so a catalogue index serves for them too. A
 * loan is marked by a stored unlock time that outlives the panel; OnEnable reads those times back
 * and either relocks the car or waits out the rest.
 */
#include "city/UI/NAVO_UI_MainMenuManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "city/Base/NAVO.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/UI/NAVO_UI_CarButton.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Handling.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Speed.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

CD_REGISTER(NAVO_UI_MainMenuManager)

engine::Ref<NAVO_UI_MainMenuManager> NAVO_UI_MainMenuManager::instance;

namespace {

constexpr const char* kGuideKey = "Guide";
constexpr const char* kAddCoinKey = "AddCoin";
// This and the next name serve both as the store key and as the analytics event, so changing one
// changes both and lets the event be sent again.
constexpr const char* kFirstClickPlayKey = "Game_First_ClickPlay";
constexpr const char* kFirstUnlockKey = "Game_First_UnlockVehicle";
constexpr const char* kLevelUnlockLabel = "LEVEL UNLOCK 5";
// Size of each half of the offer; with fewer unowned cars than this no offer is built.
constexpr size_t kOfferSlots = 3;

engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }

// The catalogue entry at an index, or nullptr for a bad index or no catalogue. The pointer leads
// into the catalogue's own vector, so it must not be kept across anything that may change that
// vector, such as the wait for an advert.
const NAVO_PlayerVehicles::PlayerVehicle* Car(int index) {
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  if (!c || index < 0 || index >= static_cast<int>(c->playerVehicles.size())) return nullptr;
  return &c->playerVehicles[static_cast<size_t>(index)];
}

int CatalogueSize() {
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  return c ? static_cast<int>(c->playerVehicles.size()) : 0;
}

// The key for car 3 is "UnlockTime_3". Its presence alone says that the car is on loan; the value
// says since when.
std::string UnlockTimeKey(int index) { return "UnlockTime_" + std::to_string(index); }

void SetActive(engine::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

void SetFill(engine::Image* bar, float f) {
  if (bar) bar->SetFillAmount(std::clamp(f, 0.0f, 1.0f));
}

// A lower final drive ratio means a higher top speed, so the bar runs backwards: 3.1 or less is
// full, 4.205 is half, 5.31 or more is empty.
float SpeedFill(float ratio) {
  const float a = (ratio - 3.1f) / 2.21f;
  return a < 0 ? 1.0f : 1.0f - std::min(a, 1.0f);
}

std::shared_ptr<engine::Sprite> CarSprite(const NAVO_PlayerVehicles::PlayerVehicle& car) {
  if (car.CarSprite.empty()) return nullptr;
  return engine::Assets::Load<engine::Sprite>(car.CarSprite);
}

// The buy button's label is its first text below it.
engine::Text* LabelOf(engine::Button* button) {
  return button ? button->sceneObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Stops at the first root object where the call went through, so the method runs at most once;
// with no such component nothing happens.
void CallOnScenes(engine::World& world, std::string_view typeName, std::string_view method) {
  for (engine::Scene* scene : world.loadedScenes())
    for (const auto& root : scene->roots())
      if (NAVO_CallOnComponent(root.get(), typeName, method)) return;
}

}  // namespace

// Calls a method by name on the first component below `root`, inactive ones included, whose type
// has exactly this name. That first match decides: if it lacks the method the result is false, and
// no further component is tried. A null root is allowed and gives false, so callers pass optional
// panels unchecked.
bool NAVO_CallOnComponent(engine::SceneObject* root, std::string_view typeName, std::string_view method,
                          const std::any* argument) {
  if (!root) return false;
  for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true)) {
    if (std::string_view(c->TypeName()) != typeName) continue;
    const engine::MethodTable::Method* m = engine::TypeRegistry::Get().FindMethod(typeid(*c), method);
    if (!m) return false;
    m->callAny(*c, argument);
    return true;
  }
  return false;
}

NAVO_UI_MainMenuManager* NAVO_UI_MainMenuManager::Instance() {
  // Searched for again while the Ref is empty, which covers calls made before Awake has run.
  if (!instance)
    if (engine::World* w = engine::World::CurrentOrNull())
      instance.Reset(w->FindObjectOfType<NAVO_UI_MainMenuManager>());
  return instance.get();
}

NAVO_MainMenuManager* NAVO_UI_MainMenuManager::Showroom() const { return NAVO_MainMenuManager::Instance(); }

// ---- life ----

void NAVO_UI_MainMenuManager::Awake() {
  // The first hub to register keeps the place; OnDestroy clears it only for that same hub.
  if (!instance) instance.Reset(this);
  SetPlayerNameText(NAVO::GetPlayerName());
  DrawMoney();
  DrawDiamonds();
  if (engine::Text* t = ADCoinText.get()) t->text = "+" + std::to_string(GetWatchAdCountAddCoin());
}

void NAVO_UI_MainMenuManager::OnEnable() {
  // The handlers hold a Ref and look it up when the event fires, so one that runs after the hub is
  // gone does nothing.
  engine::Ref<NAVO_UI_MainMenuManager> self(this);
  moneySub_ = NAVO_Events::OnMoneyChanged.Subscribe([self] {
    if (auto* me = self.get()) me->DrawMoney();
  });
  diamondSub_ = NAVO_Events::OnDiamondChanged.Subscribe([self] {
    if (auto* me = self.get()) me->DrawDiamonds();
  });
  vehicleSub_ = NAVO_Events::OnVehicleChangedMM.Subscribe([self] {
    if (auto* me = self.get()) me->CheckCurrentVehicle();
  });
  // Also resumes the loans through CheckOfflineTimers, so it has to run on each enabling and not
  // just once in Start.
  BuildFreeCarOffer();
}

void NAVO_UI_MainMenuManager::OnDisable() {
  NAVO_Events::OnMoneyChanged.Unsubscribe(moneySub_);
  NAVO_Events::OnDiamondChanged.Unsubscribe(diamondSub_);
  NAVO_Events::OnVehicleChangedMM.Unsubscribe(vehicleSub_);
  moneySub_ = diamondSub_ = vehicleSub_ = 0;
  // The cars still lent are relocked by the next opening.
  for (auto& [n, handle] : relocks_) StopRoutine(handle);
  relocks_.clear();
}

void NAVO_UI_MainMenuManager::OnDestroy() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void NAVO_UI_MainMenuManager::Start() {
  // The cart panel's layout is shared with its own tests, so its two buttons are tied to this hub here.
  if (engine::SceneObject* cart = cartPanel.get()) {
    engine::Ref<NAVO_UI_MainMenuManager> self(this);
    for (engine::Button* b : cart->GetComponentsInChildren<engine::Button>(true)) {
      // The buttons are recognised by object name, so renaming either one in the layout cuts it
      // off from the hub.
      if (b->sceneObject().name() == "PurchaseButton")
        b->onClick.AddListener([self] {
          if (auto* me = self.get()) me->PurchaseCart();
        });
      else if (b->sceneObject().name() == "ClearButton")
        b->onClick.AddListener([self] {
          if (auto* me = self.get()) me->ClearCart();
        });
    }
  }
  // The lists must exist before Highlight below, which finds the button by its place in them.
  BuildCarLists();
  ShowCarShopPanel();
  if (NAVO_MainMenuManager* sm = Showroom()) {
    const int index = sm->selectedVehicleIndex;
    Highlight(carUIBtnItems, index, true);
    if (NAVO::IsOwnedVehicle(index)) UpdateUIForOwnedVehicle(index);
    else
      UpdateUIForUnlockedVehicle(index);
  }
  // Only the key's presence counts, not its value; the guides are shown as long as it is missing.
  const bool guided = Store().HasKey(kGuideKey);
  if (guided) SetActive(m_limitedTimeFreeCarPanel.get(), true);
  adRoutine = StartRoutine(ShowAdRoutine());
  for (auto& g : Guides) SetActive(g.get(), !guided);
}

void NAVO_UI_MainMenuManager::DrawMoney() {
  if (engine::Text* t = moneyText.get()) t->text = "$" + std::to_string(NAVO::GetMoney());
}

void NAVO_UI_MainMenuManager::DrawDiamonds() {
  if (engine::Text* t = diamondText.get()) t->text = std::to_string(NAVO::GetDiamond());
}

// ---- car lists ----

void NAVO_UI_MainMenuManager::BuildCarLists() {
  // Rebuilds both lists from nothing, so the method can be called again without doubling the
  // buttons.
  for (auto& b : carUIBtnItems)
    if (b) world().Destroy(&b->sceneObject());
  for (auto& b : carRefitBtnItems)
    if (b) world().Destroy(&b->sceneObject());
  carUIBtnItems.clear();
  carRefitBtnItems.clear();
  // An unset template path gives no template, and `make` then returns nullptr for each car instead
  // of failing.
  auto shopTemplate = CarUIBtnItem.empty() ? nullptr : engine::Assets::Template(CarUIBtnItem);
  auto refitTemplate = CarRefitItem.empty() ? nullptr : engine::Assets::Template(CarRefitItem);
  auto make = [this](const std::shared_ptr<engine::ObjectTemplate>& tmpl, engine::SceneObject* parent, int n,
                     bool active) -> NAVO_UI_CarButton* {
    if (!tmpl || !parent) return nullptr;
    engine::SceneObject* obj = world().Instantiate(*tmpl, parent);
    if (!obj) return nullptr;
    obj->SetName(obj->name() + "_" + std::to_string(n));
    NAVO_UI_CarButton* b = obj->GetComponent<NAVO_UI_CarButton>();
    if (b) {
      // Dereferenced without a check: `n` has to come from the loop over CatalogueSize below.
      const NAVO_PlayerVehicles::PlayerVehicle& car = *Car(n);
      b->SetLevel(car.Lv);
      if (engine::Text* t = b->CarName.get()) t->text = car.vehicleName;
      if (engine::Image* img = b->CarImg.get()) img->sprite = CarSprite(car);
      b->Index = n;
    }
    obj->SetActive(active);
    return b;
  };
  for (int n = 0; n < CatalogueSize(); ++n) {
    const bool owned = NAVO::IsOwnedVehicle(n);
    NAVO_UI_CarButton* shop = make(shopTemplate, CarUIBtnParent.get(), n, true);
    if (shop) SetActive(shop->LockMark(), !owned);
    // A button that could not be made is stored as an empty Ref. Skipping it would shift the later
    // ones and break the rule that place n is catalogue car n.
    carUIBtnItems.emplace_back(shop);
    // Cars not owned get a refit button as well, only hidden, so a later purchase or loan just has
    // to switch it on.
    carRefitBtnItems.emplace_back(make(refitTemplate, CarRefitParent.get(), n, owned));
  }
}

// Clears the whole list before marking one, so at most one button is selected. An index out of
// range leaves none selected. In the shop list the new-car badge goes too, as the car has now been
// looked at.
void NAVO_UI_MainMenuManager::Highlight(const std::vector<engine::Ref<NAVO_UI_CarButton>>& list, int i, bool shopList) {
  for (const auto& b : list)
    if (b) b->SetSelected(false);
  if (i < 0 || i >= static_cast<int>(list.size())) return;
  if (NAVO_UI_CarButton* b = list[static_cast<size_t>(i)].get()) {
    b->SetSelected(true);
    if (shopList) SetActive(b->NewBadge(), false);
  }
}

// ---- the shown car ----

void NAVO_UI_MainMenuManager::CheckCurrentVehicle() {
  // Redraws the stat bars and the name, picture and stars for the car now in the showroom. It is
  // run by the vehicle-changed event and after the cart is bought or cleared. A part the car lacks
  // leaves its basic bar as it was, while an upgraded bar without its upgrade is emptied.
  NAVO_MainMenuManager* sm = Showroom();
  if (!sm || !sm->currentVehicle) return;
  VEKO_CarController* car = sm->currentVehicle.get();
  // 500 Nm fills (500 + 400) / 1200 = 0.75 of the bar, and 800 Nm or more fills it.
  if (VEKO_Engine* e = car->Engine()) SetFill(vehicleStats_Engine.get(), (e->maximumTorqueAsNM + 400) / 1200);
  if (VEKO_Stability* s = car->Stability())
    SetFill(vehicleStats_Handling.get(), ((s->tractionHelperStrength + s->steerHelperStrength) * 0.5f) / 0.6f);
  if (VEKO_Differential* d = car->Differential()) SetFill(vehicleStats_Speed.get(), SpeedFill(d->finalDriveRatio));

  VEKO_Customizer* customizer = car->Customizer();
  VEKO_VehicleUpgrade_UpgradeManager* um = customizer ? customizer->UpgradeManager() : nullptr;
  VEKO_VehicleUpgrade_Engine* ue = um ? um->Engine() : nullptr;
  VEKO_VehicleUpgrade_Handling* uh = um ? um->Handling() : nullptr;
  VEKO_VehicleUpgrade_Speed* us = um ? um->Speed() : nullptr;
  // The upgrade items capture the stock values on their first step; until then the car's own values are stock.
  if (ue) {
    // A default of 0 means not captured yet. Once it is captured it must be used, because the
    // engine's own torque may already contain the upgrade and would be multiplied twice.
    const float stock = ue->defEngine > 0 ? ue->defEngine : (car->Engine() ? car->Engine()->maximumTorqueAsNM : 0);
    // With 400 Nm stock and an efficiency of 1.2 the bar shows (480 + 400) / 1200, about 0.73.
    SetFill(vehicleStats_Engine_Upgraded.get(), (stock * ue->efficiency + 400) / 1200);
  } else {
    SetFill(vehicleStats_Engine_Upgraded.get(), 0);
  }
  if (uh) {
    const float stock =
        uh->defHandling > 0 ? uh->defHandling : (car->Stability() ? car->Stability()->tractionHelperStrength : 0);
    SetFill(vehicleStats_Handling_Upgraded.get(), stock * uh->efficiency / 0.6f);
  } else {
    SetFill(vehicleStats_Handling_Upgraded.get(), 0);
  }
  if (us) {
    const float stock =
        us->defRatio > 0 ? us->defRatio : (car->Differential() ? car->Differential()->finalDriveRatio : 0);
    // Efficiency 1 keeps the stock ratio and 2 or more brings it down to 60 percent. A stock ratio
    // of 4 at efficiency 1.5 becomes 4 - 1.6 * 0.5 = 3.2, which fills about 0.95 of the bar.
    const float r = stock + (stock * 0.6f - stock) * std::clamp(us->efficiency - 1.0f, 0.0f, 1.0f);
    SetFill(vehicleStats_Speed_Upgraded.get(), SpeedFill(r));
  } else {
    SetFill(vehicleStats_Speed_Upgraded.get(), 0);
  }

  const NAVO_PlayerVehicles::PlayerVehicle* entry = Car(sm->selectedVehicleIndex);
  if (!entry) return;
  if (engine::Text* t = CarName.get()) t->text = entry->vehicleName;
  if (engine::Text* t = CarDescriptionCarName.get()) t->text = entry->vehicleName;
  if (engine::Image* img = CarImage.get()) img->sprite = CarSprite(*entry);
  // With a StarCount of 3 the objects 0, 1 and 2 are on and the rest off; a count above the list's
  // size just lights them all.
  for (size_t k = 0; k < CarStarsObj.size(); ++k)
    SetActive(CarStarsObj[k].get(), static_cast<int>(k) < entry->StarCount);
}

// Asks the showroom to put up its selected car, so a caller that wants another car sets
// selectedVehicleIndex first. The car is read only after that call, and its customizer is then
// initialized.
void NAVO_UI_MainMenuManager::EnableVehicle() {
  NAVO_MainMenuManager* sm = Showroom();
  if (!sm) return;
  sm->EnableVehicle();
  if (VEKO_CarController* car = sm->currentVehicle.get())
    if (VEKO_Customizer* c = car->Customizer()) c->Initialize();
}

void NAVO_UI_MainMenuManager::ShowBuyButton(bool show) {
  if (engine::Button* b = CarPricBtn.get()) b->sceneObject().SetActive(show);
}

void NAVO_UI_MainMenuManager::ShowStartGame(bool show) {
  if (engine::Button* b = StartGame.get()) b->sceneObject().SetActive(show);
}

void NAVO_UI_MainMenuManager::UpgradeRows(bool open, int vehicleIndex) {
  // The upgrade rows are a screen of their own inside CarinfoObj; without them this step is skipped.
  engine::SceneObject* holder = CarinfoObj.get();
  // A std::any keeps the exact type it was given, so the argument is stored as a plain bool and
  // must stay one.
  std::any openArg = open;
  NAVO_CallOnComponent(holder, "CarUpgradePanel", "HideOrOpenUpgradeBtn", &openArg);
  // The rows read the catalogue entry's prices and level caps.
  if (const NAVO_PlayerVehicles::PlayerVehicle* car = Car(vehicleIndex)) {
    // This holds a copy of the whole entry, so the rows get the values as they are now and need a
    // new call after a change.
    std::any carArg = *car;
    NAVO_CallOnComponent(holder, "CarUpgradePanel", "RefreshUpgradeItems", &carArg);
  }
}

// Dresses the buy button by pay type: 0 is a money price, 1 diamonds, 2 adverts watched out of
// those needed, such as "2/5", and 3 a fixed level label that needs a wider text. Another pay type
// leaves the button as it was.
void NAVO_UI_MainMenuManager::SetBuyButtonForPayType(int vehicleIndex) {
  const NAVO_PlayerVehicles::PlayerVehicle* car = Car(vehicleIndex);
  if (!car) return;
  // A missing picture comes back as null, which UpdatePurchaseButton takes as keeping the present
  // sprite.
  auto picture = [this](size_t k) { return k < BuyBtnBgs.size() ? BuyBtnBgs[k] : nullptr; };
  switch (car->payType) {
    case 0:
      // Money prices read as money everywhere in the game.
      UpdatePurchaseButton(picture(0), "$" + std::to_string(car->price), 110);
      break;
    case 1: UpdatePurchaseButton(picture(1), std::to_string(car->price), 110); break;
    case 2:
      UpdatePurchaseButton(picture(2),
                           std::to_string(GetWatchAdCount(car->vehicleName)) + "/" + std::to_string(car->price), 110);
      break;
    case 3: UpdatePurchaseButton(picture(3), kLevelUnlockLabel, 156); break;
    default: break;
  }
}

void NAVO_UI_MainMenuManager::UpdatePurchaseButton(const std::shared_ptr<engine::Sprite>& picture,
                                                   const std::string& priceText, float textWidth) {
  engine::Button* button = CarPricBtn.get();
  if (!button) return;
  if (engine::Image* img = button->sceneObject().GetComponent<engine::Image>())
    if (picture) img->sprite = picture;
  if (engine::Text* label = LabelOf(button)) {
    label->text = priceText;
    if (auto* rect = label->sceneObject().GetComponent<engine::RectTransform>()) {
      // Only the width is replaced; the label's height from the layout is kept.
      engine::Vector2 size = rect->sizeDelta();
      size.x = textWidth;
      rect->SetSizeDelta(size);
    }
  }
}

// Swaps the buy button for the start button and opens the upgrade rows. UpdateUIForUnlockedVehicle
// is the opposite state.
void NAVO_UI_MainMenuManager::UpdateUIForOwnedVehicle(int vehicleIndex) {
  ShowBuyButton(false);
  ShowStartGame(true);
  SetActive(CarinfoObj.get(), true);
  UpgradeRows(true, vehicleIndex);
}

// Despite its name this is used for a car the player does not own: it shows the price, hides the
// start button and closes the upgrade rows.
void NAVO_UI_MainMenuManager::UpdateUIForUnlockedVehicle(int vehicleIndex) {
  // The button is dressed before it is shown, so it does not appear with the previous car's price.
  SetBuyButtonForPayType(vehicleIndex);
  ShowBuyButton(true);
  ShowStartGame(false);
  UpgradeRows(false, vehicleIndex);
}

// Shows catalogue car `i` and sets the screen to match. An owned car is also selected for play and
// opens the refit buttons; a car not owned gets its buy button and loses the refit controls.
// UnlockAndShow and Relock use it as well, so ownership must be settled before the call.
void NAVO_UI_MainMenuManager::OnClickSwitchCar(int i) {
  NAVO_MainMenuManager* sm = Showroom();
  if (!Car(i)) {
    engine::Log::Warning("No catalogue car at index {} to show", i);
    return;
  }
  // The index has to be set before EnableVehicle, which works from the showroom's selection and
  // not from `i`.
  if (sm) sm->selectedVehicleIndex = i;
  EnableVehicle();
  Highlight(carUIBtnItems, i, true);
  NAVO_UI_CarButton* button =
      i < static_cast<int>(carUIBtnItems.size()) ? carUIBtnItems[static_cast<size_t>(i)].get() : nullptr;
  if (NAVO::IsOwnedVehicle(i)) {
    if (engine::Text* label = LabelOf(CarPricBtn.get())) label->text.clear();
    UpdateUIForOwnedVehicle(i);
    // Only reached for owned cars, so looking at a locked car does not make it the selected
    // vehicle.
    SelectVehicle();
    if (button) SetActive(button->LockMark(), false);
    SetActive(RefitBtns.get(), true);
    NAVO_CallOnComponent(CarRefitPanel.get(), "CarRefitPanel", "OnClickCarsBtn");
    return;
  }
  const int payType = Car(i)->payType;
  if (payType >= 0 && payType <= 3) {
    UpdateUIForUnlockedVehicle(i);
    if (payType == 3 && button) SetActive(button->NewBadge(), false);
  }
  SetActive(CarRefitPanel.get(), false);
  SetActive(RefitBtns.get(), false);
}

// The refit list's version of a car click: it shows and selects the car but leaves the buy button,
// the start button and the shop list's highlight alone.
void NAVO_UI_MainMenuManager::OnClickRefitCar(int i) {
  if (!Car(i)) return;
  if (NAVO_MainMenuManager* sm = Showroom()) sm->selectedVehicleIndex = i;
  EnableVehicle();
  Highlight(carRefitBtnItems, i, false);
  SelectVehicle();
}

// ---- pages ----

void NAVO_UI_MainMenuManager::ShowCarShopPanel() {
  // Turns to the shop page and swaps the two tab pictures, where sprite 1 is the open tab and
  // sprite 0 the closed one. The upgrade rows are then set for the selected car, open only if it
  // is owned.
  SetActive(MainPanel.get(), false);
  SetActive(ShopPanel.get(), true);
  SetActive(CarRefitPanel.get(), false);
  if (engine::Image* b = BtnCarShop.get())
    if (BtnCarShopSprites.size() > 1) b->sprite = BtnCarShopSprites[1];
  if (engine::Image* b = BtnAutoSaer.get())
    if (!BtnAutoSaerSprites.empty()) b->sprite = BtnAutoSaerSprites[0];
  if (NAVO_MainMenuManager* sm = Showroom())
    UpgradeRows(NAVO::IsOwnedVehicle(sm->selectedVehicleIndex), sm->selectedVehicleIndex);
}

// Goes back to the main page and has the showroom put up its selected car again.
void NAVO_UI_MainMenuManager::CloseCarShopPanel() {
  SetActive(MainPanel.get(), true);
  SetActive(ShopPanel.get(), false);
  SetActive(CarRefitPanel.get(), false);
  EnableVehicle();
  if (engine::Image* b = BtnCarShop.get())
    if (!BtnCarShopSprites.empty()) b->sprite = BtnCarShopSprites[0];
}

void NAVO_UI_MainMenuManager::ShowCarRefitPanel() {
  // Comes first because it changes the selected car, and the page opened below is meant to show
  // that one.
  OnClickRefitCar(0);
  SetActive(MainPanel.get(), false);
  SetActive(ShopPanel.get(), false);
  SetActive(CarRefitPanel.get(), true);
  // The refit screen placed on the page opens on its colour tab (switching cars sent it to its cars tab).
  NAVO_CallOnComponent(CarRefitPanel.get(), "CarRefitPanel", "OnClickSetColorBtn");
  // Ownership can change after the lists were built, through purchases, loans and relocks, so
  // visibility is worked out afresh at each opening.
  for (size_t n = 0; n < carRefitBtnItems.size(); ++n)
    if (NAVO_UI_CarButton* b = carRefitBtnItems[n].get())
      b->sceneObject().SetActive(NAVO::IsOwnedVehicle(static_cast<int>(n)));
  if (engine::Image* b = BtnCarShop.get())
    if (!BtnCarShopSprites.empty()) b->sprite = BtnCarShopSprites[0];
  if (engine::Image* b = BtnAutoSaer.get())
    if (BtnAutoSaerSprites.size() > 1) b->sprite = BtnAutoSaerSprites[1];
}

void NAVO_UI_MainMenuManager::CloseCarRefitPanel() {
  SetActive(MainPanel.get(), true);
  SetActive(ShopPanel.get(), false);
  SetActive(CarRefitPanel.get(), false);
  if (engine::Image* b = BtnAutoSaer.get())
    if (!BtnAutoSaerSprites.empty()) b->sprite = BtnAutoSaerSprites[0];
  EnableVehicle();
}

void NAVO_UI_MainMenuManager::OpenPanel(engine::SceneObject* activePanel) {
  // All panels go off before one goes on, so the wanted panel may be in the list itself. A null
  // panel leaves the listed ones hidden.
  for (auto& p : panels) SetActive(p.get(), false);
  SetActive(activePanel, true);
}

// Opens a panel by its object name; an unknown name is logged and the page now open stays.
void NAVO_UI_MainMenuManager::OpenPanelNamed(std::string name) {
  for (auto& p : panels)
    if (p && p->name() == name) {
      OpenPanel(p.get());
      return;
    }
  engine::Log::Warning("Main menu: no panel named \"{}\" to open", name);
}

void NAVO_UI_MainMenuManager::SetPanelTitleText(const std::string& title) {
  if (engine::Text* t = panelTitleText.get()) t->text = title;
}

// ---- name ----

void NAVO_UI_MainMenuManager::ShowChangerNamePanel() {
  SetActive(welcomePanel.get(), true);
  SetActive(ShopPanel.get(), false);
}

void NAVO_UI_MainMenuManager::SetPlayerName(const std::string& Name) {
  // Set without a notification, so writing the field here does not set off its own change
  // handlers.
  if (engine::InputField* f = playerNameInputField.get()) f->SetTextWithoutNotify(Name);
  NAVO::SetPlayerName(Name);
  SetActive(welcomePanel.get(), false);
  // Reads the name back from the store, so the menu shows what was really kept.
  SetPlayerNameText(NAVO::GetPlayerName());
  NAVO_UI_Informer::Show("Welcome " + Name + "!");
}

void NAVO_UI_MainMenuManager::SubmitPlayerName() {
  const std::string typed = playerNameInputField ? playerNameInputField->text() : std::string();
  if (typed.empty()) {
    // Nothing typed keeps the stored name rather than wiping it.
    SetActive(welcomePanel.get(), false);
    return;
  }
  SetPlayerName(typed);
}

void NAVO_UI_MainMenuManager::SetPlayerNameText(const std::string& title) {
  if (engine::Text* t = playerNameText.get()) t->text = title;
}

// ---- cart ----

void NAVO_UI_MainMenuManager::UpdateCartItemsList() {
  // Clears the cart list and builds one row per cart item from the reference row. Without a
  // reference row the list only ends up empty.
  engine::SceneObject* content = cartItemsContent.get();
  engine::SceneObject* tmpl = cartItemReference.get();
  if (!content) return;
  // The old rows are collected first, because destroying them inside the loop could change the
  // child list being walked.
  std::vector<engine::SceneObject*> old;
  for (const auto& child : content->children())
    if (child.get() != tmpl) old.push_back(child.get());
  for (engine::SceneObject* child : old) {
    // Destroyed rows stay listed until the frame ends; leave them out of the count at once.
    child->SetActive(false);
    world().Destroy(child);
  }
  if (!tmpl) return;
  // The reference row may lie inside the list, so it is spared by the loop above and kept hidden
  // as a pattern.
  tmpl->SetActive(false);
  NAVO_MainMenuManager* sm = Showroom();
  if (!sm) return;
  for (const NAVO_CartItem& entry : sm->itemsInCart) {
    engine::SceneObject* row = world().Instantiate(*tmpl, content);
    if (!row) continue;
    std::any arg = entry;
    for (engine::Component* c : row->GetComponents<engine::Component>()) {
      // The row's component is found by its SetItem method and not by its type; the first one that
      // has it gets the item and the search ends.
      if (const auto* m = engine::TypeRegistry::Get().FindMethod(typeid(*c), "SetItem")) {
        m->callAny(*c, &arg);
        break;
      }
    }
    // The copy starts out hidden like its pattern, so it has to be switched on.
    row->SetActive(true);
  }
}

void NAVO_UI_MainMenuManager::PurchaseCart() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->PurchaseCart();
  // The cart may have changed the car's upgrades, so the stat bars are drawn again.
  CheckCurrentVehicle();
}

void NAVO_UI_MainMenuManager::ClearCart() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->ClearCart();
  CheckCurrentVehicle();
}

// ---- forwarders ----

void NAVO_UI_MainMenuManager::SelectVehicle() {
  // This and the following forwarders let menu buttons reach the showroom through the hub; with no
  // showroom in the scene they do nothing.
  if (NAVO_MainMenuManager* sm = Showroom()) sm->SelectVehicle();
}
void NAVO_UI_MainMenuManager::NextVehicle() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->NextVehicle();
}
void NAVO_UI_MainMenuManager::PreviousVehicle() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->PreviousVehicle();
}
void NAVO_UI_MainMenuManager::SelectScene(int sceneIndex) {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->SelectScene(sceneIndex);
}
void NAVO_UI_MainMenuManager::Testing_UnlockAllCars() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->Testing_UnlockAllCars();
}
void NAVO_UI_MainMenuManager::Testing_ResetSave() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->Testing_ResetSave();
}
void NAVO_UI_MainMenuManager::Testing_AddMoney() {
  if (NAVO_MainMenuManager* sm = Showroom()) sm->Testing_AddMoney();
}

void NAVO_UI_MainMenuManager::StartScene() {
  NAVO_MainMenuManager* sm = Showroom();
  if (!sm) return;
  sm->StartScene();
  // The key is stored the first time, so the event is logged once per save and not on each start.
  if (!Store().HasKey(kFirstClickPlayKey)) {
    Store().SetInt(kFirstClickPlayKey, 1);
    Store().Save();
    NAVO_Analytics::LogToBoth(kFirstClickPlayKey);
  }
}

// ---- interstitial ----

engine::Routine NAVO_UI_MainMenuManager::ShowAdRoutine() {
  // One round only: it waits, asks for an interstitial and leaves it to ResetAdInterval to start
  // the next round.
  co_await engine::WaitForSeconds(adInterval);
  NAVO_Adverts::PlayInterstitialAds(nullptr);
  ResetAdInterval();
}

// Starts the interstitial wait again from its full length. The reward callbacks call it as well,
// so that a player who has just watched an advert does not get an interstitial right after it.
void NAVO_UI_MainMenuManager::ResetAdInterval() {
  adInterval = kAdInterval;
  if (adRoutine) StopRoutine(adRoutine);
  adRoutine = {};
  // On an inactive hub no new wait is started, and the handle stays empty.
  if (sceneObject().activeInHierarchy()) adRoutine = StartRoutine(ShowAdRoutine());
  engine::Log::Info("Ad interval reset to 30 seconds.");
}

engine::Routine NAVO_UI_MainMenuManager::WaitForInterstitialAndShow() {
  // There is no time limit: while no hook reports an interstitial as ready, the routine goes on
  // waiting.
  co_await engine::WaitUntil([] { return NAVO_Adverts::IsInterstitialReady(); });
  NAVO_Adverts::PlayInterstitialAds(nullptr);
}

// ---- buying cars ----

void NAVO_UI_MainMenuManager::PurchaseVehicle() {
  // Buys the car now selected in the showroom, by the way its pay type asks for. Pay type 3 is not
  // for sale here, so a click on its level label does nothing.
  NAVO_MainMenuManager* sm = Showroom();
  if (!sm) return;
  const int n = sm->selectedVehicleIndex;
  const NAVO_PlayerVehicles::PlayerVehicle* car = Car(n);
  if (!car) return;
  switch (car->payType) {
    case 0: PurchaseWithGold(n); break;
    case 1: PurchaseWithDiamond(n); break;
    case 2: PurchaseWithAd(n); break;
    default: break;
  }
}

void NAVO_UI_MainMenuManager::UnlockAndShow(int n) {
  // Unlocking comes first, because OnClickSwitchCar asks whether the car is owned and would
  // otherwise show the buy button again.
  NAVO::UnlockVehicle(n);
  OnClickSwitchCar(n);
  UpdateUIAfterPurchase(n);
  LogFirstUnlockEvent();
  NAVO::SetVehicle(n);
}

void NAVO_UI_MainMenuManager::CountCarUnlockForTasks() { CallOnScenes(world(), "TaskManager", "OnUnLockCarCompleted"); }

// Buys with money. The price is checked first, but the showroom does the actual purchase on its
// selected car, which is why the index is set just before it.
void NAVO_UI_MainMenuManager::PurchaseWithGold(int n) {
  const NAVO_PlayerVehicles::PlayerVehicle* car = Car(n);
  NAVO_MainMenuManager* sm = Showroom();
  if (!car || !sm || NAVO::GetMoney() < car->price) return;
  sm->selectedVehicleIndex = n;
  sm->PurchaseVehicle();
  // Ownership is the proof that the purchase went through; without it nothing is shown or counted.
  if (!NAVO::IsOwnedVehicle(n)) return;
  UnlockAndShow(n);
  CountCarUnlockForTasks();
}

// The same steps as PurchaseWithGold, paid from the diamond balance.
void NAVO_UI_MainMenuManager::PurchaseWithDiamond(int n) {
  const NAVO_PlayerVehicles::PlayerVehicle* car = Car(n);
  NAVO_MainMenuManager* sm = Showroom();
  if (!car || !sm || NAVO::GetDiamond() < car->price) return;
  sm->selectedVehicleIndex = n;
  sm->PurchaseVehicleDiamond();
  if (!NAVO::IsOwnedVehicle(n)) return;
  UnlockAndShow(n);
  CountCarUnlockForTasks();
}

// Counts one watched advert toward the car and unlocks it when the count reaches the price. With a
// price of 3 and 2 already stored, this advert makes it 3 and the car is unlocked. The count is
// stored, so adverts from earlier sessions still apply.
void NAVO_UI_MainMenuManager::PurchaseWithAd(int n) {
  const NAVO_PlayerVehicles::PlayerVehicle* car = Car(n);
  if (!car) return;
  // Copied, because the reward runs later and the catalogue pointer may be stale by then; the
  // callback looks the entry up again for the same reason.
  const std::string name = car->vehicleName;
  // Enough adverts were already watched, so the car is given without playing another one.
  if (GetWatchAdCount(name) >= car->price) {
    UnlockAndShow(n);
    return;
  }
  engine::Ref<NAVO_UI_MainMenuManager> self(this);
  NAVO_Adverts::PlayRewardAds(
      [self, n, name] {
        NAVO_UI_MainMenuManager* me = self.get();
        if (!me) return;
        me->SetHasWatchAD(name);
        me->UpdateAdCountUI(n);
        const NAVO_PlayerVehicles::PlayerVehicle* c = Car(n);
        if (c && me->GetWatchAdCount(name) >= c->price) {
          me->UnlockAndShow(n);
          me->ResetAdInterval();
          me->CountCarUnlockForTasks();
        }
      },
      "1");
}

// Brings both lists and the buttons into line with a car that is now owned. A list that is not
// built, or lacks this button, is passed over.
void NAVO_UI_MainMenuManager::UpdateUIAfterPurchase(int n) {
  if (n >= 0 && n < static_cast<int>(carUIBtnItems.size()))
    if (NAVO_UI_CarButton* b = carUIBtnItems[static_cast<size_t>(n)].get()) {
      SetActive(b->LockMark(), false);
      SetActive(b->NewBadge(), false);
    }
  if (n >= 0 && n < static_cast<int>(carRefitBtnItems.size()))
    if (NAVO_UI_CarButton* b = carRefitBtnItems[static_cast<size_t>(n)].get()) b->sceneObject().SetActive(true);
  // A car bought outright is no longer on loan: no relock may take it back.
  if (Store().HasKey(UnlockTimeKey(n))) ClearUnlockTime(n);
  ShowBuyButton(false);
  ShowStartGame(true);
  SetActive(CarinfoObj.get(), true);
  UpgradeRows(true, n);
  SelectVehicle();
  NAVO::SetVehicle(n);
  EnableVehicle();
}

void NAVO_UI_MainMenuManager::LogFirstUnlockEvent() {
  if (Store().HasKey(kFirstUnlockKey)) return;
  // Stored before the event goes out, so it is logged for the first unlock only.
  Store().SetInt(kFirstUnlockKey, 1);
  Store().Save();
  NAVO_Analytics::LogToBoth(kFirstUnlockKey);
}

// The car's name itself is the store key: renaming a car starts its count at 0 again, and two cars
// of the same name would share one count.
int NAVO_UI_MainMenuManager::GetWatchAdCount(const std::string& carName) { return Store().GetInt(carName, 0); }

void NAVO_UI_MainMenuManager::SetHasWatchAD(const std::string& carName) {
  Store().SetInt(carName, GetWatchAdCount(carName) + 1);
  Store().Save();
}

// The count comes from the given name but the price from the showroom's selected car, so the name
// has to be that car's. Without a showroom or a selected car the answer is false.
bool NAVO_UI_MainMenuManager::HasADLimitUp(const std::string& carName) {
  NAVO_MainMenuManager* sm = Showroom();
  const NAVO_PlayerVehicles::PlayerVehicle* car = sm ? Car(sm->selectedVehicleIndex) : nullptr;
  return car && GetWatchAdCount(carName) >= car->price;
}

void NAVO_UI_MainMenuManager::UpdateAdCountUI(int n) {
  const NAVO_PlayerVehicles::PlayerVehicle* car = Car(n);
  engine::Text* label = LabelOf(CarPricBtn.get());
  // Must read the same as pay type 2 in SetBuyButtonForPayType, since it rewrites that label after
  // each advert.
  if (car && label) label->text = std::to_string(GetWatchAdCount(car->vehicleName)) + "/" + std::to_string(car->price);
}

// ---- offers ----

int NAVO_UI_MainMenuManager::GetWatchAdCountAddCoin() { return Store().GetInt(kAddCoinKey, kAddCoinDefault); }

// Despite the name, `num` is the coin amount that the reward is worked out from, not a number of
// adverts.
void NAVO_UI_MainMenuManager::SetHasWatchADAddCoin(int num) {
  Store().SetInt(kAddCoinKey, num);
  Store().Save();
}

void NAVO_UI_MainMenuManager::OnClickAddCoin() {
  engine::Ref<NAVO_UI_MainMenuManager> self(this);
  NAVO_Adverts::PlayRewardAds(
      [self] {
        NAVO_UI_MainMenuManager* me = self.get();
        if (!me) return;
        const int base = me->GetWatchAdCountAddCoin();
        // Pays one and a half times the stored amount, rounded down: 5 pays 7.
        NAVO::ChangeMoney(static_cast<int>(std::floor(static_cast<double>(base) * 1.5)));
        if (engine::Text* t = me->ADCoinText.get()) t->text = "+" + std::to_string(base);
        me->ResetAdInterval();
      },
      "10");
}

// Collects the cars not owned, fastest first, and fills the offer if there are enough. The stable
// sort keeps cars of equal speed in catalogue order, so the same ownership gives the same offer.
void NAVO_UI_MainMenuManager::BuildFreeCarOffer() {
  freeCarCandidates.clear();
  for (int n = 0; n < CatalogueSize(); ++n)
    if (!NAVO::IsOwnedVehicle(n)) freeCarCandidates.push_back(n);
  std::stable_sort(freeCarCandidates.begin(), freeCarCandidates.end(),
                   [](int a, int b) { return Car(a)->speed > Car(b)->speed; });
  for (int n : freeCarCandidates) engine::Log::Info("Speed:{}", Car(n)->speed);
  if (freeCarCandidates.size() < kOfferSlots) {
    // The offer cannot be filled; only its panel goes, the hub stays.
    ViweCarList.clear();
    SetActive(m_limitedTimeFreeCarPanel.get(), false);
  } else {
    UpdateLimitedTimeFreeCarUI();
  }
  CheckOfflineTimers();
}

// Fills ViweCarList with six places: 0 to 2 are the fastest cars and 3 to 5 the slowest, the
// latter also shown in the panel's texts and pictures. Speeds 400, 300, 200 and 100 give 400, 300,
// 200, 100, 200, 300, so with fewer than six candidates a car stands in both halves.
void NAVO_UI_MainMenuManager::UpdateLimitedTimeFreeCarUI() {
  ViweCarList.clear();
  if (freeCarCandidates.size() < kOfferSlots) return;
  // Relies on the candidates arriving fastest first, as BuildFreeCarOffer leaves them; the sort
  // below then turns the same list round.
  for (size_t k = 0; k < kOfferSlots; ++k) ViweCarList.push_back(freeCarCandidates[k]);
  std::stable_sort(freeCarCandidates.begin(), freeCarCandidates.end(),
                   [](int a, int b) { return Car(a)->speed < Car(b)->speed; });
  for (size_t k = 0; k < kOfferSlots; ++k) {
    const NAVO_PlayerVehicles::PlayerVehicle& car = *Car(freeCarCandidates[k]);
    if (k < LimitedCarNames.size())
      if (engine::Text* t = LimitedCarNames[k].get()) t->text = car.vehicleName;
    if (k < LimitedCarSpeeds.size())
      if (engine::Text* t = LimitedCarSpeeds[k].get()) t->text = fmt::format("{}", car.speed);
    if (k < LimitedCarImgs.size())
      if (engine::Image* img = LimitedCarImgs[k].get()) img->sprite = CarSprite(car);
    ViweCarList.push_back(freeCarCandidates[k]);
  }
}

// Lends the car at a position of ViweCarList for one advert. `carindex` is that position and not a
// catalogue index. The panel closes at once, whether or not an advert plays.
void NAVO_UI_MainMenuManager::OnClickLimitedUnlock(int carindex) {
  engine::Ref<NAVO_UI_MainMenuManager> self(this);
  NAVO_Adverts::PlayRewardAds(
      [self, carindex] {
        NAVO_UI_MainMenuManager* me = self.get();
        if (!me) return;
        if (carindex >= 0 && carindex < static_cast<int>(me->ViweCarList.size())) {
          // Looked up when the reward arrives, so the list as it stands then decides which car is
          // lent.
          const int n = me->ViweCarList[static_cast<size_t>(carindex)];
          NAVO::UnlockVehicle(n);
          me->OnClickSwitchCar(n);
          // The stored time is what makes this a loan: without it Relock would leave the car with
          // the player, and nothing would be left to resume after the hub closes.
          me->SaveUnlockTime(n);
          me->RelockVehicleAfterTime(n, kFreeCarSeconds);
          me->CountCarUnlockForTasks();
        } else {
          engine::Log::Warning("No limited-time car at offer position {}", carindex);
        }
        me->ResetAdInterval();
      },
      "11");
  SetActive(m_limitedTimeFreeCarPanel.get(), false);
}

void NAVO_UI_MainMenuManager::SaveUnlockTime(int n) {
  // Wall-clock time in UTC, so a loan also runs while the game is closed and does not shift with
  // the time zone.
  Store().SetString(UnlockTimeKey(n), engine::WallClock::Format(engine::WallClock::Current().UtcNow()));
  Store().Save();
}

void NAVO_UI_MainMenuManager::ClearUnlockTime(int n) {
  Store().DeleteKey(UnlockTimeKey(n));
  Store().Save();
}

void NAVO_UI_MainMenuManager::RelockVehicleAfterTime(int n, float delayInSeconds) {
  // One pending relock per car: a new one replaces the old.
  if (auto it = relocks_.find(n); it != relocks_.end()) {
    StopRoutine(it->second);
    relocks_.erase(it);
  }
  // An inactive hub gets no routine. The stored time remains, and CheckOfflineTimers picks the
  // loan up at the next enabling.
  if (!sceneObject().activeInHierarchy()) return;
  relocks_[n] = StartRoutine(RelockRoutine(n, std::max(0.0f, delayInSeconds)));
}

engine::Routine NAVO_UI_MainMenuManager::RelockRoutine(int n, float delayInSeconds) {
  co_await engine::WaitForSeconds(delayInSeconds);
  // The wait is over, so its handle goes before the relock and a later loan of the same car finds
  // no stale entry.
  relocks_.erase(n);
  Relock(n);
}

void NAVO_UI_MainMenuManager::Relock(int n) {
  // Only a car still on loan goes back; one bought since has no unlock time.
  if (!Store().HasKey(UnlockTimeKey(n))) return;
  // Locked before the search for a replacement below, so the search cannot pick the very car that
  // is being taken back.
  NAVO::LockVehicle(n);
  ClearUnlockTime(n);
  if (const NAVO_PlayerVehicles::PlayerVehicle* car = Car(n))
    engine::Log::Info("Vehicle {} has been re-locked.", car->vehicleName);
  // The lists may not be built yet when a loan is found expired on enabling, hence the size
  // checks.
  if (n < static_cast<int>(carUIBtnItems.size()))
    if (NAVO_UI_CarButton* b = carUIBtnItems[static_cast<size_t>(n)].get()) SetActive(b->LockMark(), true);
  if (n < static_cast<int>(carRefitBtnItems.size()))
    if (NAVO_UI_CarButton* b = carRefitBtnItems[static_cast<size_t>(n)].get()) b->sceneObject().SetActive(false);
  // The car taken back may be the one chosen: an owned car takes its place.
  NAVO_MainMenuManager* sm = Showroom();
  const bool shown = sm && sm->selectedVehicleIndex == n;
  // If the car is neither on show nor the player's vehicle, nothing else has to change.
  if (!shown && NAVO::GetVehicle() != n) return;
  int owned = -1;
  // Takes the owned car with the lowest catalogue index; the loop ends as soon as one is found.
  for (int k = 0; k < CatalogueSize() && owned < 0; ++k)
    if (NAVO::IsOwnedVehicle(k)) owned = k;
  // With no owned car left there is nothing to switch to, and the selection stays as it is.
  if (owned < 0) return;
  NAVO::SetVehicle(owned);
  if (!sm) return;
  // Without buttons there is no shop screen to update, so only the showroom's car is changed.
  if (carUIBtnItems.empty()) {
    sm->selectedVehicleIndex = owned;
    EnableVehicle();
  } else {
    OnClickSwitchCar(owned);
  }
}

void NAVO_UI_MainMenuManager::CheckOfflineTimers() {
  using namespace std::chrono;
  // Read once, so all loans in this pass are measured against the same moment.
  const auto now = engine::WallClock::Current().UtcNow();
  for (int n = 0; n < CatalogueSize(); ++n) {
    const std::string key = UnlockTimeKey(n);
    if (!Store().HasKey(key)) continue;
    const auto stored = engine::WallClock::Parse(Store().GetString(key));
    if (!stored) {
      engine::Log::Warning("Unlock time of car {} could not be read; the car is taken back", n);
      Relock(n);
      continue;
    }
    // A clock set back counts as no time passed, never as more time left than the loan.
    const double elapsed = std::max(0.0, duration<double>(now - *stored).count());
    // What is left of the loan. If it lasted 600 seconds, a car lent 400 seconds ago would get a
    // relock in 200, and one lent 700 seconds ago would go back at once.
    const double remaining = static_cast<double>(kFreeCarSeconds) - elapsed;
    if (remaining > 0) RelockVehicleAfterTime(n, static_cast<float>(remaining));
    else
      Relock(n);
  }
}
