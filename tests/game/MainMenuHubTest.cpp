// The shipped menu scene driven through its hub: stat bars, buy buttons, purchases and the offers, with
// adverts that pay at once and a wall clock the test sets.
#include <chrono>
#include <string>
#include <vector>

#include "../city/CityTest.h"
#include "city/UI/NAVO_Adverts.h"
#include "engine/ui/UIDriver.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/UI/NAVO_UI_CarButton.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "engine/core/WallClock.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/TaskManager.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Handling.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Speed.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

using namespace std::chrono;

namespace {

// Stands in for the advert wrapper behind the framework's advert door, and gives the real one back after.
class FakeAdverts {
 public:
  // The hooks now in place are saved in the initialiser list, before the body overwrites them. The
  // new lambdas capture this object, so it has to outlive every call made through the hooks until
  // the destructor swaps them back.
  FakeAdverts()
      : reward_(NAVO_Adverts::rewardHook()),
        rewardReady_(NAVO_Adverts::rewardReadyHook()),
        interstitial_(NAVO_Adverts::interstitialHook()),
        interstitialReady_(NAVO_Adverts::interstitialReadyHook()) {
    // Every request is seen; the reward runs only while an advert is "ready".
    NAVO_Adverts::rewardReadyHook() = [] { return true; };
    // The placement is noted before readiness is looked at, so a request made while `ready` is
    // false still shows up in `placements`, but its reward does not run. The third argument, a
    // second callback, is ignored and never called.
    NAVO_Adverts::rewardHook() = [this](std::function<void()> onReward, const std::string& placement,
                                        std::function<void()>) {
      placements.push_back(placement);
      if (ready && onReward) onReward();
    };
    // Unlike the reward hook this one does not look at `ready`: each call is counted and closes at
    // once. Holding interstitials back is left to the caller, which can ask the ready hook below.
    NAVO_Adverts::interstitialHook() = [this](std::function<void()> onClosed) {
      ++interstitials;
      if (onClosed) onClosed();
    };
    NAVO_Adverts::interstitialReadyHook() = [this] { return ready; };
  }
  // Without this the static hooks would keep lambdas pointing at a destroyed object, and the next
  // test to ask for an advert would call into it.
  ~FakeAdverts() {
    NAVO_Adverts::rewardHook() = reward_;
    NAVO_Adverts::rewardReadyHook() = rewardReady_;
    NAVO_Adverts::interstitialHook() = interstitial_;
    NAVO_Adverts::interstitialReadyHook() = interstitialReady_;
  }

  // Decides whether a requested reward is paid and what the interstitial ready hook answers. The
  // reward ready hook says yes regardless, which lets a test tell "asked but not paid" from "never
  // asked".
  bool ready = true;
  std::vector<std::string> placements;
  int interstitials = 0;

 private:
  NAVO_Adverts::RewardHook reward_;
  NAVO_Adverts::ReadyHook rewardReady_;
  NAVO_Adverts::InterstitialHook interstitial_;
  NAVO_Adverts::ReadyHook interstitialReady_;
};

// Noon on a fixed day, counted in whole hours. It converts without loss to finer time points, so
// `kStart - minutes{31}` is exactly 11:29 that day.
const auto kStart = sys_days{year{2026} / 12 / 30} + hours{12};

class MainMenuHubTest : public city_test::CityTest {
 protected:
  // `clockScope` is built from `wallClock`, so the clock must stay declared before it. Members die
  // in reverse order: the advert hooks are put back first, then the clock scope ends, then the
  // clock itself goes, all before the base fixture is torn down.
  MainMenuHubTest() : wallClock(kStart), clockScope(wallClock) {}

  // Loads the build list, then the menu scene by its build index, and runs two frames before
  // fetching the hub. Checks here are EXPECT because gtest's ASSERT macros need a function
  // returning void. Anything the hub reads while opening, such as stored loans or the coin base,
  // has to be stored before this call.
  NAVO_UI_MainMenuManager& OpenMenu() {
    EXPECT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
    EXPECT_NE(world.LoadSceneNow(NAVO::kMainMenuBuildIndex), nullptr);
    Frames(2);
    NAVO_UI_MainMenuManager* hub = NAVO_UI_MainMenuManager::Instance();
    EXPECT_NE(hub, nullptr);
    return *hub;
  }
  // Switching the hub off and on again, as a new visit of the menu does.
  static void Reopen(NAVO_UI_MainMenuManager& hub) {
    // The offer test changes catalogue speeds after the menu is open and relies on this off-and-on
    // step to have the offer list worked out afresh.
    hub.sceneObject().SetActive(false);
    hub.sceneObject().SetActive(true);
  }
  static NAVO_MainMenuManager& Showroom() { return *NAVO_MainMenuManager::Instance(); }
  static std::string BuyLabel(NAVO_UI_MainMenuManager& hub) {
    return hub.CarPricBtn->sceneObject().GetComponentInChildren<engine::Text>(true)->text;
  }
  // False for a null pointer as well as for a switched-off object. It looks at the object's own
  // flag, so a widget under a hidden parent still counts as shown.
  static bool Shown(const engine::Component* c) { return c && c->sceneObject().activeSelf(); }
  // Writes a loan start under the same key and in the same text format the hub uses, so a test can
  // plant loans made before the menu was opened.
  static void StoreUnlockTime(int n, engine::WallClock::TimePoint at) {
    engine::KeyValueStore::Shared().SetString("UnlockTime_" + std::to_string(n), engine::WallClock::Format(at));
  }
  static bool HasUnlockTime(int n) { return engine::KeyValueStore::Shared().HasKey("UnlockTime_" + std::to_string(n)); }

  engine::FakeWallClock wallClock;
  engine::ScopedWallClock clockScope;
  FakeAdverts adverts;
};

}  // namespace

// Sets the raw vehicle values and the upgrade parts' base values to the same numbers, so the plain
// and the upgraded bar of a row differ through the efficiencies and, for handling, the steering
// value.
TEST_F(MainMenuHubTest, StatBarsFollowTheShownCarsParts) {
  auto& hub = OpenMenu();
  VEKO_CarController* car = Showroom().currentVehicle.get();
  ASSERT_NE(car, nullptr);
  VEKO_VehicleUpgrade_UpgradeManager* um = car->Customizer()->UpgradeManager();
  ASSERT_NE(um, nullptr);
  struct Case {
    float torque, traction, steer, ratio, engineEff, handlingEff, speedEff;
    float engine, handling, speed, engineUp, handlingUp, speedUp;
  };
  // The rows fit simple straight lines, cut off at a full bar. Engine is (torque + 400) / 1200:
  // 200 gives 0.5, and 200 × 1.2 = 240 gives 0.5333. Handling is (traction + steer) / 1.2. Speed
  // is (5.31 - ratio) / 2.21; an efficiency of 1.2 shortens 5.31 by 8% to 4.8852, which gives
  // 0.1922.
  const Case cases[] = {
      // 800 N·m fills the bar; a ratio of 3.1 or lower is a full speed bar.
      {800, 0.3f, 0.3f, 3.1f, 1, 1, 1, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f, 1.0f},
      {200, 0.6f, 0.6f, 5.31f, 1.2f, 1.5f, 1.2f, 0.5f, 1.0f, 0.0f, 0.5333f, 1.0f, 0.1922f},
      {1000, 0.9f, 0.0f, 2.0f, 2, 1, 3, 1.0f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f},
      {0, 0, 0, 4.205f, 1, 1, 1.5f, 0.3333f, 0.0f, 0.5f, 0.3333f, 0.0f, 0.8805f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torque);
    car->Engine()->maximumTorqueAsNM = c.torque;
    car->Stability()->tractionHelperStrength = c.traction;
    car->Stability()->steerHelperStrength = c.steer;
    car->Differential()->finalDriveRatio = c.ratio;
    um->Engine()->defEngine = c.torque;
    um->Engine()->efficiency = c.engineEff;
    um->Handling()->defHandling = c.traction;
    um->Handling()->efficiency = c.handlingEff;
    um->Speed()->defRatio = c.ratio;
    um->Speed()->efficiency = c.speedEff;
    // Recomputes all six bars from the values just set; without this call they would still show
    // the previous row.
    hub.CheckCurrentVehicle();
    EXPECT_NEAR(hub.vehicleStats_Engine->fillAmount(), c.engine, 1e-3f);
    EXPECT_NEAR(hub.vehicleStats_Handling->fillAmount(), c.handling, 1e-3f);
    EXPECT_NEAR(hub.vehicleStats_Speed->fillAmount(), c.speed, 1e-3f);
    EXPECT_NEAR(hub.vehicleStats_Engine_Upgraded->fillAmount(), c.engineUp, 1e-3f);
    EXPECT_NEAR(hub.vehicleStats_Handling_Upgraded->fillAmount(), c.handlingUp, 1e-3f);
    EXPECT_NEAR(hub.vehicleStats_Speed_Upgraded->fillAmount(), c.speedUp, 1e-3f);
  }
  // Name and stars of the shown catalogue entry.
  const auto& entry = Catalogue().playerVehicles[static_cast<size_t>(Showroom().selectedVehicleIndex)];
  EXPECT_EQ(hub.CarName->text, entry.vehicleName);
  for (size_t k = 0; k < hub.CarStarsObj.size(); ++k)
    EXPECT_EQ(hub.CarStarsObj[k]->activeSelf(), static_cast<int>(k) < entry.StarCount) << k;
}

// Cars 1 to 4 carry pay types 0 to 3: money, diamonds, adverts and level. The pay type doubles as
// the index of the button's background picture, which the loop asserts before it trusts `picture`.
TEST_F(MainMenuHubTest, TheBuyButtonShowsEachPayKind) {
  auto& hub = OpenMenu();
  // An advert car counts its watched adverts under its own vehicle name. One stored advert is what
  // turns car 3's label into "1/" and its price.
  engine::KeyValueStore::Shared().SetInt(Catalogue().playerVehicles[3].vehicleName, 1);
  struct Case {
    int car;
    std::string label;
    float width;
    size_t picture;
  };
  const Case cases[] = {
      {1, "$" + std::to_string(Catalogue().playerVehicles[1].price), 110, 0},
      {2, std::to_string(Catalogue().playerVehicles[2].price), 110, 1},
      {3, "1/" + std::to_string(Catalogue().playerVehicles[3].price), 110, 2},
      {4, "LEVEL UNLOCK 5", 156, 3},
  };
  ASSERT_EQ(Catalogue().playerVehicles[4].payType, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(Catalogue().playerVehicles[static_cast<size_t>(c.car)].payType, static_cast<int>(c.picture));
    hub.OnClickSwitchCar(c.car);
    EXPECT_EQ(Showroom().selectedVehicleIndex, c.car);
    EXPECT_TRUE(Shown(hub.CarPricBtn.get()));
    EXPECT_FALSE(Shown(hub.StartGame.get()));
    EXPECT_FALSE(hub.RefitBtns->activeSelf());
    EXPECT_EQ(BuyLabel(hub), c.label);
    auto* label = hub.CarPricBtn->sceneObject().GetComponentInChildren<engine::Text>(true);
    // The level text is longer than a price, so its label is widened to 156. Going through all
    // four kinds on one button also checks that each switch sets label, width and picture anew.
    EXPECT_FLOAT_EQ(label->sceneObject().GetComponent<engine::RectTransform>()->sizeDelta().x, c.width);
    EXPECT_EQ(hub.CarPricBtn->sceneObject().GetComponent<engine::Image>()->sprite, hub.BuyBtnBgs[c.picture]);
    // Only the chosen car's button is highlighted.
    for (size_t n = 0; n < hub.carUIBtnItems.size(); ++n)
      EXPECT_EQ(hub.carUIBtnItems[n]->SelectBg->activeSelf(), static_cast<int>(n) == c.car) << n;
  }
  // The owned car: play instead of buy, its refit button, and the choice stored.
  hub.OnClickSwitchCar(0);
  EXPECT_FALSE(Shown(hub.CarPricBtn.get()));
  EXPECT_TRUE(Shown(hub.StartGame.get()));
  EXPECT_TRUE(hub.RefitBtns->activeSelf());
  EXPECT_EQ(NAVO::GetVehicle(), 0);
}

TEST_F(MainMenuHubTest, CarsAreBoughtOnlyWithEnoughOfTheirCurrency) {
  auto& hub = OpenMenu();
  const int money = Catalogue().playerVehicles[1].price;
  // ChangeMoney and ChangeDiamond add a difference. Adding the target minus the present balance
  // therefore lands on the target, whatever the player started with.
  NAVO::ChangeMoney(money - NAVO::GetMoney());
  NAVO::ChangeDiamond(5 - NAVO::GetDiamond());
  // The diamond car with money enough but too few diamonds is not bought, and nothing else changes.
  hub.OnClickSwitchCar(2);
  hub.PurchaseVehicle();
  EXPECT_FALSE(NAVO::IsOwnedVehicle(2));
  EXPECT_EQ(NAVO::GetDiamond(), 5);
  // A refused purchase must leave the first-unlock key unset, or the first real purchase below
  // would no longer be reported as the first.
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_First_UnlockVehicle"));
  // A money car costing exactly the money is bought and leaves nothing.
  hub.OnClickSwitchCar(1);
  hub.PurchaseVehicle();
  EXPECT_TRUE(NAVO::IsOwnedVehicle(1));
  EXPECT_EQ(NAVO::GetMoney(), 0);
  EXPECT_EQ(NAVO::GetVehicle(), 1);
  EXPECT_FALSE(Shown(hub.CarPricBtn.get()));
  EXPECT_TRUE(Shown(hub.StartGame.get()));
  EXPECT_FALSE(hub.carUIBtnItems[1]->LockMark()->activeSelf());
  EXPECT_TRUE(hub.carRefitBtnItems[1]->sceneObject().activeSelf());
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_First_UnlockVehicle"), 1);
  EXPECT_EQ(attribution->Count("Game_First_UnlockVehicle"), 2);  // once through each analytics service
  // Diamonds enough now.
  NAVO::ChangeDiamond(Catalogue().playerVehicles[2].price);
  hub.OnClickSwitchCar(2);
  hub.PurchaseVehicle();
  EXPECT_TRUE(NAVO::IsOwnedVehicle(2));
  EXPECT_EQ(NAVO::GetDiamond(), 5);
  EXPECT_EQ(attribution->Count("Game_First_UnlockVehicle"), 2);
}

// With the price set to 3 the label runs 0/3, 1/3, 2/3, and the third advert unlocks and selects
// the car. Each purchase click is one advert, so three requests are recorded under placement "1".
TEST_F(MainMenuHubTest, AnAdvertCarUnlocksOnTheAdvertThatReachesItsPrice) {
  auto& hub = OpenMenu();
  world.CreateObject("Tasks").AddComponent<TaskManager>();
  Frames(1);
  // The count is compared with its value from before the purchases, so the test does not depend on
  // it starting at zero.
  const int before = engine::KeyValueStore::Shared().GetInt("UnlockCarCount");
  const int n = 3;
  Catalogue().playerVehicles[n].price = 3;
  hub.OnClickSwitchCar(n);
  EXPECT_EQ(BuyLabel(hub), "0/3");
  for (const char* label : {"1/3", "2/3"}) {
    hub.PurchaseVehicle();
    EXPECT_EQ(BuyLabel(hub), label);
    EXPECT_FALSE(NAVO::IsOwnedVehicle(n));
  }
  hub.PurchaseVehicle();
  EXPECT_TRUE(NAVO::IsOwnedVehicle(n));
  EXPECT_EQ(NAVO::GetVehicle(), n);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("UnlockCarCount"), before + 1);
  EXPECT_EQ(adverts.placements, (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_TRUE(log.Contains("Ad interval reset to 30 seconds."));
  // No advert ready: nothing happens at all.
  Catalogue().playerVehicles[4].payType = 2;
  adverts.ready = false;
  hub.OnClickSwitchCar(4);
  hub.PurchaseVehicle();
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt(Catalogue().playerVehicles[4].vehicleName), 0);
  EXPECT_FALSE(NAVO::IsOwnedVehicle(4));
}

TEST_F(MainMenuHubTest, TheAddMoneyAdvertPaysHalfAgainTheStoredBase) {
  // Stored before the menu opens, because the label is checked straight after opening. The odd
  // base shows the rounding: one and a half times 601 is 901.5, and 901 is paid. The base itself
  // is left alone, so the label still reads +601 at the end.
  engine::KeyValueStore::Shared().SetInt("AddCoin", 601);
  auto& hub = OpenMenu();
  EXPECT_EQ(hub.ADCoinText->text, "+601");
  const int money = NAVO::GetMoney();
  hub.OnClickAddCoin();
  EXPECT_EQ(NAVO::GetMoney(), money + 901);
  EXPECT_EQ(adverts.placements, std::vector<std::string>{"10"});
  EXPECT_EQ(hub.moneyText->text, "$" + std::to_string(money + 901));
  EXPECT_EQ(hub.ADCoinText->text, "+601");
}

// The reward comes after 20 seconds of waiting. Had it not restarted the wait, an interstitial
// would have come about 10 seconds into the next stretch; instead none has come 29.5 seconds after
// the reward and one has by 30.5.
TEST_F(MainMenuHubTest, ARewardRestartsTheThirtySecondInterstitialWait) {
  auto& hub = OpenMenu();
  Seconds(20, 0.1f);
  EXPECT_EQ(adverts.interstitials, 0);
  hub.OnClickAddCoin();
  Seconds(29.5f, 0.1f);
  EXPECT_EQ(adverts.interstitials, 0);
  Seconds(1, 0.1f);
  EXPECT_EQ(adverts.interstitials, 1);
}

TEST_F(MainMenuHubTest, TheOfferShowsTheThreeSlowestOfTheFastestCarsNotOwned) {
  auto& hub = OpenMenu();
  // Car 0 is owned; the other five get speeds 100..500 in catalogue order.
  for (int n = 1; n <= 5; ++n)
    Catalogue().playerVehicles[static_cast<size_t>(n)].speed = 100.0f * static_cast<float>(n);
  Reopen(hub);
  // The list has two halves. The first three entries are the fastest cars in falling order, and
  // positions 3 to 5 are the offered slots in rising order of speed. With five candidates car 3
  // lands in both halves.
  EXPECT_EQ(hub.ViweCarList, (std::vector<int>{5, 4, 3, 1, 2, 3}));
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(hub.LimitedCarNames[k]->text,
              Catalogue().playerVehicles[static_cast<size_t>(hub.ViweCarList[k + 3])].vehicleName);
  EXPECT_EQ(hub.LimitedCarSpeeds[0]->text, "100");
  // With fewer than three cars to offer only the panel goes.
  NAVO::UnlockVehicle(1);
  NAVO::UnlockVehicle(2);
  NAVO::UnlockVehicle(3);
  hub.m_limitedTimeFreeCarPanel->SetActive(true);
  Reopen(hub);
  EXPECT_FALSE(hub.m_limitedTimeFreeCarPanel->activeSelf());
  EXPECT_TRUE(hub.sceneObject().activeInHierarchy());
  EXPECT_TRUE(hub.isActiveAndEnabled());
}

TEST_F(MainMenuHubTest, AClickedSlotLendsTheCarItShowsForHalfAnHour) {
  auto& hub = OpenMenu();
  ASSERT_EQ(hub.ViweCarList.size(), 6u);
  // The click takes a position in the whole list, not a slot number, so the three slots are
  // positions 3, 4 and 5.
  for (int slot = 0; slot < 3; ++slot) {
    const int n = hub.ViweCarList[static_cast<size_t>(3 + slot)];
    hub.m_limitedTimeFreeCarPanel->SetActive(true);
    hub.OnClickLimitedUnlock(3 + slot);
    EXPECT_FALSE(hub.m_limitedTimeFreeCarPanel->activeSelf());
    EXPECT_TRUE(NAVO::IsOwnedVehicle(n)) << slot;
    EXPECT_EQ(Showroom().selectedVehicleIndex, n);
    ASSERT_TRUE(HasUnlockTime(n));
    // The stored time is when the loan began, not when it ends. The test clock has not moved, so
    // it reads back as exactly `kStart`.
    EXPECT_EQ(engine::WallClock::Parse(engine::KeyValueStore::Shared().GetString("UnlockTime_" + std::to_string(n))),
              kStart);
    EXPECT_TRUE(hub.HasPendingRelock(n));
  }
  // A position outside the list unlocks nothing but still restarts the interstitial wait.
  log.Clear();
  hub.OnClickLimitedUnlock(6);
  EXPECT_TRUE(log.Contains("Ad interval reset to 30 seconds."));
  EXPECT_EQ(adverts.placements, (std::vector<std::string>{"11", "11", "11", "11"}));
}

// Loans last 30 minutes and the limit counts as expired: 31 and 30 minutes are taken back, 10
// minutes stays owned with a relock pending. A start in the future also stays pending, while an
// unreadable time ends the loan. The times are planted before OpenMenu because opening is what
// checks them.
TEST_F(MainMenuHubTest, OpeningTheMenuRelocksExpiredLoansAndSchedulesTheRestOnce) {
  // Cars 1..5 lent at different times before this visit; 5 was lent "in the future" by a clock set back.
  for (int n = 1; n <= 5; ++n) NAVO::UnlockVehicle(n);
  StoreUnlockTime(1, kStart - minutes{31});
  StoreUnlockTime(2, kStart - minutes{30});
  StoreUnlockTime(3, kStart - minutes{10});
  StoreUnlockTime(5, kStart + hours{2});
  engine::KeyValueStore::Shared().SetString("UnlockTime_4", "not a time");
  auto& hub = OpenMenu();
  struct Case {
    int car;
    bool owned, pending;
  };
  for (const Case& c : {Case{1, false, false}, Case{2, false, false}, Case{3, true, true}, Case{4, false, false},
                        Case{5, true, true}}) {
    SCOPED_TRACE(c.car);
    EXPECT_EQ(NAVO::IsOwnedVehicle(c.car), c.owned);
    // A loan's key goes together with the car, so in these cases the key is present exactly when
    // the car is still owned.
    EXPECT_EQ(HasUnlockTime(c.car), c.owned);
    EXPECT_EQ(hub.HasPendingRelock(c.car), c.pending);
  }
  EXPECT_TRUE(log.Contains("Vehicle " + Catalogue().playerVehicles[1].vehicleName + " has been re-locked."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Unlock time of car 4 could not be read"));
  // A second check keeps one relock per car, and a loan running out while the menu is open is taken back.
  hub.CheckOfflineTimers();
  // Car 3 is now 35 minutes into its loan, yet the check leaves its pending relock in place.
  // Moving the wall clock runs no frames, so the relock is then asked for again with a short delay
  // that game time can reach.
  wallClock.Advance(minutes{25});
  hub.CheckOfflineTimers();
  EXPECT_TRUE(hub.HasPendingRelock(3));
  hub.RelockVehicleAfterTime(3, 0.1f);
  Seconds(0.3f);
  EXPECT_FALSE(NAVO::IsOwnedVehicle(3));
  EXPECT_FALSE(hub.HasPendingRelock(3));
}

// The car on show is the one being taken back, so selection and stored choice must both move to an
// owned car, here car 0, or the player could start the game with a locked one.
TEST_F(MainMenuHubTest, ARelockTakesBackOnlyALoanAndPutsAnOwnedCarOnShow) {
  auto& hub = OpenMenu();
  const int lent = hub.ViweCarList[3];
  hub.OnClickLimitedUnlock(3);
  ASSERT_EQ(Showroom().selectedVehicleIndex, lent);
  ASSERT_EQ(NAVO::GetVehicle(), lent);
  hub.RelockVehicleAfterTime(lent, 0.1f);
  Seconds(0.3f);
  EXPECT_FALSE(NAVO::IsOwnedVehicle(lent));
  EXPECT_EQ(Showroom().selectedVehicleIndex, 0);
  EXPECT_EQ(NAVO::GetVehicle(), 0);
  EXPECT_TRUE(hub.carUIBtnItems[static_cast<size_t>(lent)]->LockMark()->activeSelf());
  EXPECT_FALSE(hub.carRefitBtnItems[static_cast<size_t>(lent)]->sceneObject().activeSelf());
  EXPECT_TRUE(Shown(hub.StartGame.get()));
  // A car whose loan key went (bought outright since) stays owned when its old relock comes due.
  const int other = hub.ViweCarList[4];
  hub.OnClickLimitedUnlock(4);
  // The stored loan key is what marks a car as lent. With it gone the relock still comes due,
  // finds no loan and leaves the car owned.
  hub.ClearUnlockTime(other);
  hub.RelockVehicleAfterTime(other, 0.1f);
  Seconds(0.3f);
  EXPECT_TRUE(NAVO::IsOwnedVehicle(other));
}

TEST_F(MainMenuHubTest, PagesShowOneOfMainShopAndRefit) {
  auto& hub = OpenMenu();
  // Gives main, shop and refit in that order, read at the moment of the call, so each step can be
  // compared with one row of three flags.
  auto shown = [&] {
    return std::vector<bool>{hub.MainPanel->activeSelf(), hub.ShopPanel->activeSelf(), hub.CarRefitPanel->activeSelf()};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));  // opens on the shop
  EXPECT_EQ(hub.BtnCarShop->sprite, hub.BtnCarShopSprites[1]);
  hub.ShowCarRefitPanel();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(hub.BtnAutoSaer->sprite, hub.BtnAutoSaerSprites[1]);
  EXPECT_EQ(hub.BtnCarShop->sprite, hub.BtnCarShopSprites[0]);
  for (size_t n = 0; n < hub.carRefitBtnItems.size(); ++n)
    EXPECT_EQ(hub.carRefitBtnItems[n]->sceneObject().activeSelf(), NAVO::IsOwnedVehicle(static_cast<int>(n))) << n;
  hub.CloseCarRefitPanel();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  hub.ShowCarShopPanel();
  hub.CloseCarShopPanel();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // The home page's buttons open each placed screen over it, one at a time; a screen's Close hides it.
  const std::string home = "MenuCanvas/MainMenuCanvas/MainPanel/";
  for (const char* screen : {"PrizeWheel", "OptionsPanel", "SettingsPanel", "ProfilePanel"}) {
    SCOPED_TRACE(screen);
    // Button names come from screen names: "OptionsPanel" loses its last five letters and gains
    // "Btn", giving "OptionsBtn". "PrizeWheel" has no such ending, so it is handled apart.
    const std::string button = std::string(screen) == "PrizeWheel" ? "PrizeWheelBtn"
                               : std::string(screen).substr(0, std::string(screen).size() - 5) + "Btn";
    ASSERT_TRUE(engine::UIDriver::Click(world, home + button));
    engine::SceneObject* panel = hub.sceneObject().Find(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NE(panel->Find("Panel"), nullptr) << "the screen's layout is placed in its holder";
    hub.ClosePanels();
    EXPECT_FALSE(panel->activeSelf());
  }
  ASSERT_TRUE(engine::UIDriver::Click(world, home + "OptionsBtn"));
  // The loop closed its screens by calling the hub; this goes through the screen's own Close
  // button, which checks that the button is wired up in the scene.
  EXPECT_TRUE(engine::UIDriver::Click(world, "MenuCanvas/MainMenuCanvas/OptionsPanel/Close"));
  EXPECT_FALSE(hub.sceneObject().Find("OptionsPanel")->activeSelf());
  hub.OpenPanelNamed("NoSuchPanel");
  EXPECT_TRUE(log.Contains("no panel named \"NoSuchPanel\""));
}

// The hub is added to a bare object instead of coming from the menu scene, so it has no showroom
// and no widgets assigned. Each call must return without a crash and without storing anything,
// including for 99, an index beyond the catalogue.
TEST_F(MainMenuHubTest, WithoutAShowroomOrItsWidgetsEveryStepIsSkipped) {
  NAVO::SetPlayerName("Ann");
  informer = &world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
  auto& hub = world.CreateObject("Hub").AddComponent<NAVO_UI_MainMenuManager>();
  Frames(2);
  EXPECT_EQ(NAVO_UI_MainMenuManager::Instance(), &hub);
  hub.CheckCurrentVehicle();
  hub.EnableVehicle();
  hub.OnClickSwitchCar(1);
  hub.OnClickSwitchCar(99);
  hub.OnClickRefitCar(0);
  hub.ShowCarShopPanel();
  hub.ShowCarRefitPanel();
  hub.CloseCarRefitPanel();
  hub.UpdateCartItemsList();
  hub.PurchaseVehicle();
  hub.StartScene();
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_First_ClickPlay"));
  EXPECT_FALSE(NAVO::IsOwnedVehicle(1));
  // The name entry's Done with nothing typed keeps the stored name.
  hub.SubmitPlayerName();
  EXPECT_EQ(NAVO::GetPlayerName(), "Ann");
  // Passing a name directly does store it, and the greeting reaches the informer created at the
  // top of the test.
  hub.SetPlayerName("Bo");
  EXPECT_EQ(NAVO::GetPlayerName(), "Bo");
  EXPECT_EQ(informer->text, "Welcome Bo!");
}
