/*
 * Shows and sells performance upgrades for the car selected in the garage menu. Prices and maximum
 * levels come from the catalogue entry, while current levels are read from the showroom's copy of
 * the car, which GarageSelectedCar::Find looks up anew at each use. A purchase raises the level on
 * that copy first, then takes the money and saves, and a short delayed routine redraws the row.
 * The panel class redraws its rows from a given catalogue entry and sets the stars.
 */
#include "game/Scripts/Garage/CarUpgradeItem.h"

#include <string>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Scripts/FirebaseInit.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(CarUpgradeItem)
CD_REGISTER(CarUpgradePanel)

GarageSelectedCar GarageSelectedCar::Find() {
  // The entry and the live car are filled independently, so callers have to test each pointer on
  // its own. Without a menu or catalogue the defaults go back: index -1 and nulls.
  GarageSelectedCar out;
  NAVO_MainMenuManager* menu = NAVO_MainMenuManager::Instance();
  NAVO_PlayerVehicles* catalogue = NAVO_PlayerVehicles::Instance();
  if (!menu || !catalogue) return out;
  out.index = menu->selectedVehicleIndex;
  out.entry = catalogue->Find(out.index);
  // The showroom's own copy is the car the player sees and later drives off with its loadout.
  if (out.index >= 0 && out.index < static_cast<int>(menu->spawnedVehicles.size()))
    if (VEKO_CarController* car = menu->spawnedVehicles[out.index].get()) {
      out.customizer = car->Customizer();
      out.upgrades = out.customizer ? out.customizer->UpgradeManager() : nullptr;
    }
  return out;
}

void CarUpgradeItem::Start() {
  if (UpgradeBtn) UpgradeBtn->onClick.AddListener(this, &CarUpgradeItem::OnClickUpgrade);
}

int CarUpgradeItem::MaxLevel(const NAVO_PlayerVehicles::PlayerVehicle& car) const {
  switch (upgradeType) {
    case UpgradeType::Speed: return car.MaxUpMaxSpeed;
    case UpgradeType::Engine: return car.MaxUpEngine;
    case UpgradeType::Handling: return car.MaxUpMaxHandling;
    case UpgradeType::NOS: return car.MaxUpMaxNOS;
  }
  return 0;
}

int CarUpgradeItem::Price(const NAVO_PlayerVehicles::PlayerVehicle& car) const {
  switch (upgradeType) {
    case UpgradeType::Speed: return car.UpMaxSpeedPrice;
    case UpgradeType::Engine: return car.UpEnginePrice;
    case UpgradeType::Handling: return car.UpMaxHandlingPrice;
    case UpgradeType::NOS: return car.UpMaxNOSPrice;
  }
  return 0;
}

int CarUpgradeItem::CurrentLevel() const {
  VEKO_VehicleUpgrade_UpgradeManager* m = GarageSelectedCar::Find().upgrades;
  if (!m) return 0;
  switch (upgradeType) {
    case UpgradeType::Speed: return m->SpeedLevel();
    case UpgradeType::Engine: return m->EngineLevel();
    case UpgradeType::Handling: return m->HandlingLevel();
    case UpgradeType::NOS: return m->NosLevel();
  }
  return 0;
}

// Success is judged by the level before and after: 2 to 3 counts as bought, 3 to 3 as refused. The
// manager passed in must be the selected car's, because CurrentLevel looks that car up itself.
bool CarUpgradeItem::Upgrade(VEKO_VehicleUpgrade_UpgradeManager& m) const {
  const int before = CurrentLevel();
  switch (upgradeType) {
    case UpgradeType::Speed: m.UpgradeSpeed(); break;
    case UpgradeType::Engine: m.UpgradeEngine(); break;
    case UpgradeType::Handling: m.UpgradeHandling(); break;
    case UpgradeType::NOS: m.UpgradeNos(); break;
  }
  return CurrentLevel() > before;
}

void CarUpgradeItem::OnClickUpgrade() {
  const GarageSelectedCar car = GarageSelectedCar::Find();
  // The price is the catalogue's, also for a tap before the first refresh drew it.
  if (car.entry) upgradePrice = Price(*car.entry);
  // Too little money ends the click here, before the delayed redraw. Having exactly the price is
  // enough.
  if (NAVO::GetMoney() < upgradePrice) return;
  // Two limits apply: the catalogue's maximum here, and the manager's own top level, which shows
  // as an unchanged level in Upgrade.
  if (car.entry && CurrentLevel() < MaxLevel(*car.entry)) {
    if (!car.upgrades) {
      engine::Log::Warning("Upgrade rows: car {} has no upgrade manager in the showroom; nothing bought", car.index);
    } else if (Upgrade(*car.upgrades)) {
      // Only a level that rose is paid for. The money is on disk at once, so the loadout goes there too:
      // a paid level is never lost to a crash.
      NAVO::ChangeMoney(-upgradePrice);
      if (car.customizer) car.customizer->Save();
      engine::KeyValueStore::Shared().Save();
    } else {
      engine::Log::Warning("Upgrade rows: car {} is at the upgrades' top level; nothing charged", car.index);
    }
  }
  StartRoutine(Ref());
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  if (!store.HasKey(kFirstUpgradeKey)) {
    store.SetInt(kFirstUpgradeKey, 1);
    store.Save();
    if (FirebaseInit* f = FirebaseInit::Instance()) {
      f->LogCustomFacebookEvent(kFirstUpgradeKey);
      f->LogCustomFirebaseEvent(kFirstUpgradeKey);
    }
  }
}

void CarUpgradeItem::RefreshUI() {
  if (const GarageSelectedCar car = GarageSelectedCar::Find(); car.entry) RefreshFrom(*car.entry);
}

// The selected car is looked up after the wait, so if the player switches cars within it, the row
// shows the new one.
engine::Routine CarUpgradeItem::Ref() {
  co_await engine::WaitForSeconds(0.1);
  RefreshUI();
}

// The entry is taken by value because the routine resumes after its caller has returned, when a
// reference could already dangle.
engine::Routine CarUpgradeItem::Ref1(NAVO_PlayerVehicles::PlayerVehicle car) {
  co_await engine::WaitForSeconds(0.1);
  RefreshFrom(car);
}

void CarUpgradeItem::RefreshFrom(const NAVO_PlayerVehicles::PlayerVehicle& car) {
  upgradePrice = Price(car);
  const int max = MaxLevel(car);
  const int level = CurrentLevel();
  engine::SceneObject* btn = UpgradeBtn ? &UpgradeBtn->sceneObject() : nullptr;
  engine::Text* label = btn && btn->child(2) ? btn->child(2)->GetComponent<engine::Text>() : nullptr;
  if (label) label->text = std::to_string(upgradePrice);
  // With a maximum of 4 and a level of 2, slots 0 to 3 and pips 0 and 1 are shown, and the button
  // stays enabled.
  for (size_t i = 0; i < NullLvItems.size(); ++i)
    if (NullLvItems[i]) NullLvItems[i]->SetActive(static_cast<int>(i) < max);
  for (size_t i = 0; i < LvItems.size(); ++i)
    if (LvItems[i]) LvItems[i]->SetActive(static_cast<int>(i) < level);
  const bool more = level < max;
  // At the maximum only the decorations are hidden. Child 2 stays visible because it carries the
  // word that replaces the price written above.
  if (btn)
    for (size_t i = 0; i < 2; ++i)
      if (btn->child(i)) btn->child(i)->SetActive(more);
  if (!more && label) label->text = "Max";
  if (UpgradeBtn) UpgradeBtn->SetEnabled(more);
}

void CarUpgradePanel::RefreshUpgradeItems(const NAVO_PlayerVehicles::PlayerVehicle& car) {
  if (sceneObject().activeInHierarchy())
    for (const auto& row : carUpgradeItems)
      if (CarUpgradeItem* item = row.get()) {
        // The routines run on the panel, so a row hidden meanwhile still gets its refresh.
        engine::Ref<CarUpgradeItem> r(item);
        // The lambda captures nothing: its parameters are copied into the coroutine's frame,
        // whereas captures would die with the temporary lambda before the wait ends. The reference
        // is tested after the wait in case the row is gone by then.
        StartRoutine([](engine::Ref<CarUpgradeItem> r, NAVO_PlayerVehicles::PlayerVehicle c) -> engine::Routine {
          co_await engine::WaitForSeconds(0.1);
          if (CarUpgradeItem* i = r.get()) i->RefreshFrom(c);
        }(r, car));
      }
  UpdateStarUI();
}

void CarUpgradePanel::UpdateStarUI() {
  const GarageSelectedCar car = GarageSelectedCar::Find();
  // No catalogue entry counts as zero stars, which switches off the stars left from the previous
  // car.
  const int stars = car.entry ? car.entry->StarCount : 0;
  for (size_t i = 0; i < CarStarsObj.size(); ++i)
    if (CarStarsObj[i]) CarStarsObj[i]->SetActive(static_cast<int>(i) < stars);
}

// This toggles the button's whole object, apart from the enabled flag set by RefreshFrom, so
// showing the button of a row at its maximum does not make it usable.
void CarUpgradePanel::HideOrOpenUpgradeBtn(bool IsOpen) {
  for (const auto& row : carUpgradeItems)
    if (row && row->UpgradeBtn) row->UpgradeBtn->sceneObject().SetActive(IsOpen);
}
