/*
 * Fills the menu scene with a copy of each catalogue car that has a template, then moves one index
 * through them, so browsing switches objects on and off without spawning. Awake reads the index
 * first, Start spawns the copies, and EnableVehicle shows one. The catalogue, spawnedVehicles and
 * selectedVehicleIndex share one numbering, which showing, unlocking and purchasing rely on.
 * Customization works on currentVehicle: PurchaseCart marks the cart's items as owned and saves
 * the loadout, while ClearCart loads the stored loadout again.
 */
#include "city/Managers/NAVO_MainMenuManager.h"

#include <algorithm>
#include <string>

#include "city/Base/NAVO.h"
#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "city/UI/NAVO_UI_PurchaseUpgrade.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_MainMenuManager)

engine::Ref<NAVO_MainMenuManager> NAVO_MainMenuManager::instance;

namespace {
const engine::Vector3 kDefaultSpawnPosition{0, 1.5f, 15};

void WarnNoCustomizer(const VEKO_CarController* car) {
  engine::Log::Warning(
      "Customizer couldn't found on this player vehicle named {}, please add customizer component through the "
      "VEKO_CarController!",
      car ? car->sceneObject().name() : std::string("(none)"));
}

// Folds "no car" and "a car without a customizer" into one null, so callers need a single test
// before they warn.
VEKO_Customizer* CustomizerOf(VEKO_CarController* car) { return car ? car->Customizer() : nullptr; }
}  // namespace

NAVO_MainMenuManager* NAVO_MainMenuManager::Instance() {
  // The world is searched only while the reference is empty, so a search that found nothing is
  // repeated on the next call.
  if (!instance)
    if (engine::World* w = engine::World::CurrentOrNull()) instance.Reset(w->FindObjectOfType<NAVO_MainMenuManager>());
  return instance.get();
}

int NAVO_MainMenuManager::CatalogueSize() const {
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  // Zero stands for a missing catalogue as well as an empty one; NextVehicle and PreviousVehicle
  // return on it before they touch the index.
  return c ? static_cast<int>(c->playerVehicles.size()) : 0;
}

// ---- life ----

void NAVO_MainMenuManager::Awake() {
  NAVO::ResumeGame();
  // SpawnVehicles appends, so an entry left in the list would push every copy away from its
  // catalogue index.
  spawnedVehicles.clear();
  selectedVehicleIndex = GetVehicleIndex();
}

void NAVO_MainMenuManager::Start() {
  // Spawning must come first, because EnableVehicle looks the selected index up in
  // spawnedVehicles.
  SpawnVehicles();
  EnableVehicle();
}

void NAVO_MainMenuManager::Reset() {
  if (!spawnPoint) CreateSpawnPoint();
}

NAVO_SpawnPoint& NAVO_MainMenuManager::CreateSpawnPoint() {
  engine::SceneObject& obj = world().CreateObject("NAVO_SpawnPoint");
  NAVO_SpawnPoint& sp = obj.AddComponent<NAVO_SpawnPoint>();
  obj.transform().SetPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  // With the rotation at identity the local and world axes agree, so the point ends at 0, 1.5, 15
  // whichever of them the move follows.
  obj.transform().Translate(kDefaultSpawnPosition, false);
  spawnPoint.Reset(&sp);
  return sp;
}

void NAVO_MainMenuManager::SpawnVehicles() {
  if (!spawnPoint) {
    engine::Log::Error(
        "Spawn point couldn't found, creating it at vector3 zero. Be sure to create a spawn point and assign it in "
        "the NAVO_MainMenuManager!");
    CreateSpawnPoint();
  }
  NAVO_PlayerVehicles* catalogue = NAVO_PlayerVehicles::Instance();
  if (!catalogue) return;
  const engine::Transform& at = spawnPoint->transform();
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  for (const auto& entry : catalogue->playerVehicles) {
    // An empty slot keeps its place, so the copies stay at their catalogue indices.
    VEKO_CarController* car = nullptr;
    // An empty template name and a template that cannot be found both leave car null; neither
    // stops the loop.
    if (!entry.vehicle.empty())
      if (auto tmpl = engine::Assets::Template(entry.vehicle))
        car = VEKO::SpawnVEK(*tmpl, at.position(), at.rotation(), true, false, false);
    // Added before the null test below. With the slots A, empty, B the list becomes A, null, B,
    // and B is still found at index 2.
    spawnedVehicles.emplace_back(car);
    if (!car) continue;
    if (VEKO_Lights* lights = car->Lights()) lights->lowBeamHeadlights = true;
    else
      engine::Log::Warning(
          "Lights couldn't found on this player vehicle named {}, please add lights component through the "
          "VEKO_CarController!",
          car->sceneObject().name());
    if (VEKO_Customizer* c = car->Customizer()) {
      // A car with a stored loadout gets it loaded and then applied, in that order. Without one,
      // the car's present state is saved, which gives a later ClearCart something to load.
      if (store.HasKey(c->saveFileName)) {
        c->Load();
        c->Initialize();
      } else {
        c->Save();
      }
    } else {
      WarnNoCustomizer(car);
    }
    // Switched off only after lights and customizer are set up; EnableVehicle turns the selected
    // copy on again.
    car->sceneObject().SetActive(false);
  }
}

// ---- showing and choosing ----

void NAVO_MainMenuManager::EnableVehicle() {
  // Every copy goes off first, so at most one is active afterwards, whichever was shown before.
  for (auto& v : spawnedVehicles)
    if (v) v->sceneObject().SetActive(false);
  const int n = static_cast<int>(spawnedVehicles.size());
  // The index starts as whatever NAVO::GetVehicle returned, so it may not fit the list, for
  // example 5 with 4 entries. Both bounds are tested before the cast to size_t, which would turn
  // -1 into a huge index.
  if (selectedVehicleIndex >= 0 && selectedVehicleIndex < n)
    if (VEKO_CarController* car = spawnedVehicles[static_cast<size_t>(selectedVehicleIndex)].get()) {
      currentVehicle.Reset(car);
      car->sceneObject().SetActive(true);
      VEKO::RegisterPlayerVehicle(car, false, false);
    }
  // A car priced at 0 or less is unlocked just by being shown, so it needs no purchase.
  if (NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance())
    if (selectedVehicleIndex >= 0 && selectedVehicleIndex < static_cast<int>(c->playerVehicles.size()) &&
        c->playerVehicles[static_cast<size_t>(selectedVehicleIndex)].price < 1)
      NAVO::UnlockVehicle(selectedVehicleIndex);
  // Raised last, so listeners find the selected car already active and a free one already
  // unlocked.
  NAVO_Events::Event_OnVehicleChangedMM();
}

void NAVO_MainMenuManager::NextVehicle() {
  const int n = CatalogueSize();
  if (n <= 0) return;
  // Wraps at the end: with 3 cars the index runs 0, 1, 2, 0. An index already past the end also
  // returns to 0.
  selectedVehicleIndex = selectedVehicleIndex + 1 >= n ? 0 : selectedVehicleIndex + 1;
  EnableVehicle();
}

void NAVO_MainMenuManager::PreviousVehicle() {
  const int n = CatalogueSize();
  if (n <= 0) return;
  // Wraps at the start: with 3 cars, going back from 0 gives 2.
  selectedVehicleIndex = selectedVehicleIndex - 1 < 0 ? n - 1 : selectedVehicleIndex - 1;
  EnableVehicle();
}

void NAVO_MainMenuManager::SelectVehicle() {
  // NextVehicle and PreviousVehicle change only this object's index; the choice is handed to NAVO
  // here.
  NAVO::SetVehicle(selectedVehicleIndex);
  engine::Log::Info("selectedVehicleIndex:{}", selectedVehicleIndex);
}

int NAVO_MainMenuManager::GetVehicleIndex() { return NAVO::GetVehicle(); }

void NAVO_MainMenuManager::SelectScene(int sceneIndex) { NAVO::SetScene(sceneIndex); }

void NAVO_MainMenuManager::StartScene() {
  // Previews in the cart were never paid for: the stored loadout goes back on before it is saved.
  if (!itemsInCart.empty()) ClearCart();
  // Must come before the gameplay scene is started, so that the loadout is already stored by then.
  SaveCustomization();
  NAVO::StartGameplayScene();
}

// ---- buying cars ----

void NAVO_MainMenuManager::Purchase(Currency currency) {
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  if (!c || selectedVehicleIndex < 0 || selectedVehicleIndex >= static_cast<int>(c->playerVehicles.size())) {
    engine::Log::Warning("No catalogue car at index {} to purchase", selectedVehicleIndex);
    return;
  }
  // An owned car is not sold twice.
  if (NAVO::IsOwnedVehicle(selectedVehicleIndex)) return;
  // The one price figure serves both currencies; the currency decides only which balance is read
  // and which is charged.
  const int price = c->playerVehicles[static_cast<size_t>(selectedVehicleIndex)].price;
  const int balance = currency == Currency::Money ? NAVO::GetMoney() : NAVO::GetDiamond();
  if (balance < price) {
    // Widened before the subtraction so the shortfall cannot overflow an int. A price of 5000
    // against a balance of 1200 reports 3800.
    NAVO_UI_Informer::Show(std::to_string(static_cast<long long>(price) - balance) +
                           " more money needed to purchase this vehicle!");
    return;
  }
  // From here nothing returns early, so a car is not unlocked without the charge being requested,
  // nor charged without the unlock.
  NAVO::UnlockVehicle(selectedVehicleIndex);
  if (currency == Currency::Money) NAVO::ChangeMoney(-price);
  else
    NAVO::ChangeDiamond(-price);
  NAVO_UI_Informer::Show("New vehicle has been purchased!");
  // Runs the display again so the change event goes out after both the ownership and the balance
  // calls.
  EnableVehicle();
}

void NAVO_MainMenuManager::PurchaseVehicle() { Purchase(Currency::Money); }
void NAVO_MainMenuManager::PurchaseVehicleDiamond() { Purchase(Currency::Diamonds); }

// ---- the cart ----

void NAVO_MainMenuManager::AddItemToCart(const NAVO_CartItem& newItem) {
  // Keeps the cart at one item: while it holds something, a further item is dropped and does not
  // replace the first. The cart has to be emptied before another can enter.
  if (itemsInCart.empty()) itemsInCart.push_back(newItem);
}

void NAVO_MainMenuManager::RemoveItemFromCart(const NAVO_CartItem& newItem) {
  // Matching goes by itemType, so removing an item also takes out a different item of the same
  // type.
  std::erase_if(itemsInCart, [&](const NAVO_CartItem& i) { return i.itemType == newItem.itemType; });
  std::erase(itemsInCart, newItem);
}

void NAVO_MainMenuManager::CheckItemPurchased(const NAVO_CartItem& newItem) {
  // The presence of the key means owned, whatever its value. An owned item needs no payment, so
  // its type leaves the cart.
  if (engine::KeyValueStore::Shared().HasKey(newItem.saveKey)) RemoveItemFromCart(newItem);
  else
    AddItemToCart(newItem);
}

void NAVO_MainMenuManager::CheckUpgradePurchased(const NAVO_CartItem& newItem) {
  VEKO_Customizer* c = CustomizerOf(currentVehicle.get());
  // Without a customizer there is no save name to build the key from, so the cart stays as it is
  // and no redraw is started.
  if (!c) {
    WarnNoCustomizer(currentVehicle.get());
    return;
  }
  if (engine::KeyValueStore::Shared().HasKey(c->saveFileName + newItem.saveKey)) RemoveItemFromCart(newItem);
  else
    AddItemToCart(newItem);
  StartRoutine(RedrawAfterPhysicsStep());
}

engine::Routine NAVO_MainMenuManager::RedrawAfterPhysicsStep() {
  // The previewed upgrade reaches the car's parts in the next physics step.
  co_await engine::WaitForFixedUpdate();
  // Both objects are looked up after the wait, and the redraw is skipped if either is absent.
  if (NAVO_SceneManager* sm = NAVO_SceneManager::Instance())
    if (NAVO_UI_MainMenuManager* ui = sm->MainMenuUIManager()) ui->CheckCurrentVehicle();
}

void NAVO_MainMenuManager::ClearCart() {
  itemsInCart.clear();
  // Load comes before apply, the same order SpawnVehicles uses. The price tags follow once the
  // cart is empty and the stored loadout is back.
  LoadCustomization();
  ApplyCustomization();
  for (NAVO_UI_PurchaseItem* tag : world().FindObjectsOfType<NAVO_UI_PurchaseItem>(true)) tag->RefreshPrice();
  for (NAVO_UI_PurchaseUpgrade* tag : world().FindObjectsOfType<NAVO_UI_PurchaseUpgrade>(true)) tag->RefreshPrice();
}

void NAVO_MainMenuManager::PurchaseCart() {
  long long sum = 0;
  // Summed in long long so that large prices cannot overflow. The total is compared before
  // anything is written, so a refused purchase leaves the cart, the money and the store as they
  // were.
  for (const auto& i : itemsInCart) sum += i.price;
  if (NAVO::GetMoney() < sum) {
    NAVO_UI_Informer::Show("Not enough money to purchase the cart!");
    return;
  }
  // The clamp keeps the amount within an int and stops a negative total from paying money out: a
  // sum of 300 charges 300, a sum of -50 charges 0.
  NAVO::ChangeMoney(-static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX)));
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The key written here is the mark that CheckItemPurchased looks for.
  for (const auto& i : itemsInCart) store.SetInt(i.saveKey, 1);
  SaveCustomization();
  // front() needs a non-empty cart, so this test is required and the loop has to run before the
  // clear below. An empty cart gets this far with a sum of 0.
  if (!itemsInCart.empty())
    for (NAVO_UI_PurchaseItem* tag : world().FindObjectsOfType<NAVO_UI_PurchaseItem>(true))
      tag->PurchaseHidepricePanel(itemsInCart.front());
  itemsInCart.clear();
  // Comes after the clear, so the upgrade tags refresh with the cart already empty.
  for (NAVO_UI_PurchaseUpgrade* tag : world().FindObjectsOfType<NAVO_UI_PurchaseUpgrade>(true)) {
    tag->Refresh();
    tag->CheckPurchase();
  }
}

// ---- the shown car's loadout ----

void NAVO_MainMenuManager::SaveCustomization() {
  VEKO_Customizer* c = CustomizerOf(currentVehicle.get());
  if (!c) {
    WarnNoCustomizer(currentVehicle.get());
    return;
  }
  c->Save();
  NAVO_UI_Informer::Show("Customization saved!");
}

void NAVO_MainMenuManager::LoadCustomization() {
  if (VEKO_Customizer* c = CustomizerOf(currentVehicle.get())) c->Load();
  else
    WarnNoCustomizer(currentVehicle.get());
}

void NAVO_MainMenuManager::ApplyCustomization() {
  if (VEKO_Customizer* c = CustomizerOf(currentVehicle.get())) c->Initialize();
  else
    WarnNoCustomizer(currentVehicle.get());
}

void NAVO_MainMenuManager::Testing_UnlockAllCars() { NAVO::UnlockAllVehicles(); }
void NAVO_MainMenuManager::Testing_AddMoney() { NAVO::ChangeMoney(10000); }
void NAVO_MainMenuManager::Testing_ResetSave() { NAVO::ResetGame(); }
