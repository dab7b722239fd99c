/*
 * Drives the garage prize wheel through spins, payouts, popups and closing, with chance replaced
 * by a number the test chooses. The fixture builds the wheel from its layout, swaps the static
 * menu hooks for counters and waits for the adverts to load. A test then sets the stored spin
 * count and the draw, clicks Spin and steps time by hand. Results are read back from the key-value
 * store, the player's balances, the event logs and the wheel's state. The draw must be set before
 * the wheel picks its sector, about three seconds into a spin.
 */
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "city/Base/NAVO.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/ServicesTest.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"
#include "game/Scripts/Garage/GarageMenuLink.h"
#include "game/Scripts/Garage/TurntableButton.h"
#include "game/Scripts/Garage/TurntablePanel.h"

namespace {

using State = TurntablePanel::State;

// The menu's prize wheel from its layout on a 1280x720 canvas, with the advert and analytics wrappers running.
class PrizeWheelTest : public game_tests::ServicesTest {
 protected:
  PrizeWheelTest() {
    // The asset root has to be set before the template is asked for below, and the save is deleted
    // so that balances do not carry over from an earlier test.
    engine::Assets::SetRoot(testing_support::SourceAssets());
    NAVO_SaveGameManager::Delete();
    engine::Screen::SetSize(1280, 720);
    engine::SceneObject& canvasObj = world->CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<engine::Canvas>();
    canvas.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    world->CreateObject("EventSystem").AddComponent<engine::EventSystem>().readInput = false;
    world->CreateObject("Analytics").AddComponent<FirebaseInit>();
    adsWrapper = &world->CreateObject("Ads").AddComponent<MaxAdsUtil>();
    // These hooks are static and outlive the fixture, so the old ones are kept here and put back
    // in the destructor. Left in place, the lambdas would point at a destroyed test object.
    savedShop_ = GarageMenuLink::showCarShopPanel;
    savedReset_ = GarageMenuLink::resetAdInterval;
    GarageMenuLink::showCarShopPanel = [this] { ++shopShown; };
    GarageMenuLink::resetAdInterval = [this] { ++intervalResets; };
    auto tmpl = engine::Assets::Template("ui/PrizeWheel");
    EXPECT_TRUE(tmpl);
    engine::SceneObject* root = world->Instantiate(*tmpl, &canvasObj);
    wheel = root->GetComponent<TurntablePanel>();
    // Stands in for the random draw. It captures the fixture, so a later change of draw is seen by
    // the next spin, and it checks that the wheel asks for a number over its full weight.
    wheel->drawRandom = [this](int total) {
      EXPECT_EQ(total, wheel->totalWeight);
      return draw;
    };
    Run(2.5);  // services ready, adverts loaded
  }
  ~PrizeWheelTest() override {
    GarageMenuLink::showCarShopPanel = savedShop_;
    GarageMenuLink::resetAdInterval = savedReset_;
  }
  std::function<void()> savedShop_, savedReset_;

  engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
  // The draw value that lands on prize k with the layout's weights.
  int DrawFor(int k) {
    // Adds up the weights before prize k, which gives the first draw value of its range. With
    // weights 1, 1, 0 prize 1 gets value 1. A prize weighing nothing shares its value with the one
    // after it, so k should name a prize with a weight.
    int sum = 0;
    for (int i = 0; i < k; ++i) sum += wheel->prizes[i]->Weight;
    return sum;
  }
  // True means the click was delivered, not that a spin began: the tests without an advert or
  // without weights get true while the wheel stays at None.
  bool ClickSpin() { return engine::UIDriver::Click(*world, "Canvas/PrizeWheel/Spin"); }
  const engine::Sprite* StartSprite() { return wheel->btnStart->GetComponent<engine::Image>()->sprite.get(); }
  engine::SceneObject& Popup() { return *wheel->GetRewardPanel.get(); }
  // Runs until the wheel has stopped and paid (at most 10 s).
  void RunUntilStopped() {
    // 500 steps of 0.02 s make the 10 s limit. A wheel already at None passes at once, so a caller
    // has to know that the spin has begun. The assertion below leaves just this helper; the
    // calling test goes on after a failure.
    for (int i = 0; i < 500 && wheel->CurState() != State::None; ++i) Tick(0.02, 0.02f);
    ASSERT_EQ(wheel->CurState(), State::None);
  }

  TurntablePanel* wheel = nullptr;
  MaxAdsUtil* adsWrapper = nullptr;
  int draw = 0;
  int shopShown = 0;
  int intervalResets = 0;
};

TEST_F(PrizeWheelTest, AnglesMapToSectorsAndDrawsToSectorMiddles) {
  ASSERT_EQ(wheel->prizes.size(), 12u);
  // Twelve sectors of 30 degrees run clockwise from 0, so -135 / -30 = 4.5 falls in sector 4, and
  // -30 exactly already belongs to sector 1. Angles beyond either end are held to the first or
  // last sector, and NaN gives 0.
  const std::pair<float, int> byAngle[] = {{5, 0},      {0, 0},      {-15, 0},    {-29.9f, 0}, {-30, 1},
                                           {-135, 4},   {-345, 11},  {-359.9f, 11}, {-400, 11}, {NAN, 0}};
  for (auto [angle, prize] : byAngle) EXPECT_EQ(wheel->GetPrizeNameByAngle(angle), prize) << angle;

  // The wheel's turn, as an angle in (-360, 0].
  const std::pair<float, float> clockwise[] = {{0, 0}, {90, -270}, {350, -10}, {-30, -30}};
  // A positive turn is brought into the range by taking off 360: 90 becomes -270 and 350 becomes
  // -10, while -30 is already in range.
  for (auto [z, expected] : clockwise) {
    wheel->node->SetLocalEulerAngles({0, 0, z});
    EXPECT_NEAR(wheel->GetCurClockwiseAngle(), expected, 1e-3f) << z;
  }

  // Weights 1, 1, 0, ...: only the first two prizes can be drawn.
  for (size_t i = 0; i < wheel->prizes.size(); ++i) wheel->prizes[i]->Weight = i < 2 ? 1 : 0;
  // The total is worked out here, so it has to run again after weights change; the draw check in
  // the fixture compares against it.
  wheel->InitializePrizes();
  EXPECT_EQ(wheel->totalWeight, 2);
  // The target is the middle of the sector, -(30 * k + 15): -15 for prize 0 and -45 for prize 1.
  // With one unit of weight each, the draw value is also the prize index, which the last check of
  // the loop relies on.
  const std::pair<int, float> draws[] = {{0, -15}, {1, -45}};
  for (auto [r, target] : draws) {
    wheel->CurState(State::Start);
    draw = r;
    wheel->PrepareEndState();
    EXPECT_EQ(wheel->CurState(), State::Prepared);
    EXPECT_FLOAT_EQ(wheel->targetAngle, target) << r;
    EXPECT_EQ(wheel->GetPrizeNameByAngle(target), r);
  }
}

TEST_F(PrizeWheelTest, EachSectorPaysItsPrizeAndItsLabelSaysSo) {
  struct Case {
    int prize;
    int cash, diamonds, spins;
    const char* label;
  };
  // Indices 12 and -1 lie just outside the twelve prizes and must pay nothing. Their null label
  // also keeps the loop from indexing the prize list with them.
  const Case cases[] = {{0, 1000, 0, 0, "$1000"},     {1, 0, 5, 0, "5 Diamonds"},   {2, 0, 0, 1, "1 Free Spin"},
                        {3, 5000, 0, 0, "$5000"},     {4, 0, 10, 0, "10 Diamonds"}, {5, 0, 0, 1, "1 Free Spin"},
                        {6, 10000, 0, 0, "$10000"},   {7, 0, 15, 0, "15 Diamonds"}, {8, 0, 0, 2, "2 Free Spins"},
                        {9, 20000, 0, 0, "$20000"},   {10, 0, 20, 0, "20 Diamonds"}, {11, 0, 0, 3, "3 Free Spins"},
                        {12, 0, 0, 0, nullptr},       {-1, 0, 0, 0, nullptr}};
  for (const Case& c : cases) {
    // Balances are read afresh for each case because the payouts pile up; the checks compare
    // differences, not totals.
    const int money = NAVO::GetMoney(), diamonds = NAVO::GetDiamond(), spins = Store().GetInt("prizeCount", 0);
    wheel->GetReward(c.prize);
    EXPECT_EQ(NAVO::GetMoney() - money, c.cash) << c.prize;
    EXPECT_EQ(NAVO::GetDiamond() - diamonds, c.diamonds) << c.prize;
    EXPECT_EQ(Store().GetInt("prizeCount", 0) - spins, c.spins) << c.prize;
    if (c.label) {
      EXPECT_EQ(wheel->prizes[c.prize]->sceneObject().child(1)->GetComponent<engine::Text>()->text, c.label);
    }
  }
}

TEST_F(PrizeWheelTest, AFreeSpinTurnsStopsOnTheDrawnSectorAndPaysIt) {
  Store().SetInt("prizeCount", 1);
  wheel->GetReward(99);  // pays nothing, only redraws the button
  EXPECT_EQ(StartSprite(), wheel->btnStartSprites[1].get());
  std::vector<int> finished;
  // The listener is added before the spin. Finding the list empty after the stop shows that
  // listeners serve one spin and must be added again for the next.
  wheel->OnFinish.Add([&](int k) { finished.push_back(k); });
  const int diamonds = NAVO::GetDiamond();
  const int money = NAVO::GetMoney();
  draw = DrawFor(4);

  ASSERT_TRUE(ClickSpin());
  // The stored spin is spent at the click, not when the wheel stops, so the count is already 0
  // while the wheel turns.
  EXPECT_EQ(Store().GetInt("prizeCount", -1), 0);
  EXPECT_EQ(StartSprite(), wheel->btnStartSprites[0].get()) << "the spent spin shows at once";
  EXPECT_EQ(wheel->CurState(), State::Start);
  EXPECT_FALSE(wheel->btnStart->interactable());
  EXPECT_FALSE(wheel->btnStart->enabled());
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_First_SpinWheel"), 1);
  EXPECT_EQ(Count(EventsTo("social"), "Game_First_SpinWheel"), 1);

  Tick(0.3, 0.3f);
  ClickSpin();  // a tap while spinning changes nothing
  EXPECT_EQ(Store().GetInt("prizeCount", -1), 0);
  // 0.3 s have passed, so this reaches 2.9 s, just short of the draw; the next 0.2 s carry it to
  // 3.1 s, just past it.
  Run(2.6, 0.02);
  EXPECT_EQ(wheel->CurState(), State::Start) << "still turning just before three seconds";
  Run(0.2, 0.02);
  EXPECT_EQ(wheel->CurState(), State::End) << "drawn after three seconds";
  EXPECT_FLOAT_EQ(wheel->targetAngle, -135);
  RunUntilStopped();
  // The wheel may rest about one degree off its target. Sector 4 spans -120 to -150, so that still
  // shows the prize that was paid.
  EXPECT_NEAR(wheel->GetCurClockwiseAngle(), -135, 1.01f);
  EXPECT_EQ(NAVO::GetDiamond(), diamonds + 10);
  EXPECT_EQ(NAVO::GetMoney(), money);
  EXPECT_EQ(finished, std::vector<int>{4});
  EXPECT_TRUE(wheel->OnFinish.empty());
  auto* blink = wheel->prizes[4]->GetComponent<engine::Animator>();
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(blink->enabled());

  // The reward popup: the prize's icon and label, then the wheel is usable again.
  EXPECT_TRUE(wheel->btnStart->enabled());
  // After the stop the button component is enabled again, but it stays non-interactable until the
  // popup has gone, which keeps a second spin from starting under it.
  EXPECT_FALSE(wheel->btnStart->interactable());
  Run(1.75, 0.05);
  ASSERT_TRUE(Popup().activeSelf());
  EXPECT_EQ(Popup().child(1)->GetComponent<engine::Text>()->text, "10 Diamonds");
  // The popup fills in its text before showing it: the label is still hidden 1.75 s after the
  // stop, visible by 3.25 s, and the whole popup is gone by 6.35 s.
  EXPECT_FALSE(Popup().child(1)->activeSelf());
  // A spin is put in the store so that the refusal below cannot come from having none. Calling the
  // handler directly goes round the disabled button and tests the handler's own guard.
  Store().SetInt("prizeCount", 1);
  wheel->OnStartClick();  // a tap that reached the wheel during the popup
  EXPECT_EQ(wheel->CurState(), State::None);
  EXPECT_EQ(Store().GetInt("prizeCount", -1), 1);
  Run(1.5, 0.05);
  EXPECT_TRUE(Popup().child(0)->activeSelf());
  EXPECT_TRUE(Popup().child(1)->activeSelf());
  Run(3.1, 0.05);
  EXPECT_FALSE(Popup().activeSelf());
  EXPECT_FALSE(blink->enabled());
  EXPECT_FALSE(wheel->prizes[4]->GetComponent<engine::Image>()->enabled());
  EXPECT_TRUE(wheel->btnStart->interactable());
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_First_SpinWheel"), 1);
}

TEST_F(PrizeWheelTest, WithoutSpinsAnAdvertPaysForTheSpinAndTheFirstSpinCountsOnlyThen) {
  // No advert ready: nothing turns and nothing is logged as a first spin.
  ads->SetLoadOutcome(engine::AdInfo::Format::Rewarded, engine::LocalAdMediationClient::LoadOutcome::NoFill);
  // The no-fill outcome is set before this call, so the load that follows the closed advert
  // already fails.
  adsWrapper->PlayRewardAds([] {}, "1");  // spends the loaded advert; the next loads find none
  Tick();
  ads->CloseShowing();
  Run(3);
  ASSERT_FALSE(adsWrapper->IsRewardReady());
  ASSERT_TRUE(ClickSpin());
  Run(1);
  EXPECT_EQ(wheel->CurState(), State::None);
  EXPECT_EQ(StartSprite(), wheel->btnStartSprites[0].get());
  // The first-spin key is written when a spin starts; a click that found no advert must leave it
  // unset, or the real first spin would go unlogged.
  EXPECT_FALSE(Store().HasKey("Game_First_SpinWheel"));
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_First_SpinWheel"), 0);

  ads->SetLoadOutcome(engine::AdInfo::Format::Rewarded, engine::LocalAdMediationClient::LoadOutcome::Fill);
  Run(12);  // the next retry loads
  ASSERT_TRUE(adsWrapper->IsRewardReady());
  draw = DrawFor(11);
  ASSERT_TRUE(ClickSpin());
  Tick();
  EXPECT_TRUE(ads->IsShowing());
  EXPECT_EQ(wheel->CurState(), State::None) << "the wheel waits for the reward";
  Run(5.5);
  EXPECT_NE(wheel->CurState(), State::None);
  EXPECT_TRUE(log.Contains("OnStartClick"));
  EXPECT_EQ(intervalResets, 1);
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_First_SpinWheel"), 1);
  EXPECT_EQ(Count(EventsTo("social"), "Game_First_SpinWheel"), 1);
  RunUntilStopped();
  // The advert paid for this spin, so nothing was taken from the store and prize 11 brings the
  // count from 0 to 3. The button then shows the free-spin sprite.
  EXPECT_EQ(Store().GetInt("prizeCount", -1), 3);
  EXPECT_EQ(StartSprite(), wheel->btnStartSprites[1].get());
}

TEST_F(PrizeWheelTest, ClosingDuringTheRewardPopupLeavesTheWheelUsableOnTheNextOpen) {
  Store().SetInt("prizeCount", 2);
  const int money = NAVO::GetMoney();
  draw = DrawFor(0);
  ASSERT_TRUE(ClickSpin());
  RunUntilStopped();
  // The prize is paid when the wheel stops, before its popup, so closing the popup early does not
  // lose it.
  EXPECT_EQ(NAVO::GetMoney(), money + 1000);
  Run(2.0, 0.05);
  ASSERT_TRUE(Popup().activeSelf());

  ASSERT_TRUE(engine::UIDriver::Click(*world, "Canvas/PrizeWheel/Close"));
  EXPECT_FALSE(wheel->sceneObject().activeSelf());
  EXPECT_EQ(shopShown, 1);
  // Together with the 2 s before closing, this outlasts the popup's usual run. The checks after
  // reopening show that no popup, highlight or locked button is left over.
  Run(6);

  wheel->sceneObject().SetActive(true);
  Tick();
  EXPECT_FALSE(Popup().activeSelf());
  EXPECT_FALSE(wheel->prizes[0]->GetComponent<engine::Image>()->enabled());
  EXPECT_TRUE(wheel->btnStart->interactable());
  draw = DrawFor(3);
  ASSERT_TRUE(ClickSpin());
  EXPECT_EQ(wheel->CurState(), State::Start);
  // Two spins were stored and each click took one. The count of 0 shows that the second spin also
  // came from the store and not from an advert.
  EXPECT_EQ(Store().GetInt("prizeCount", -1), 0);
  RunUntilStopped();
  EXPECT_EQ(NAVO::GetMoney(), money + 1000 + 5000);
}

TEST_F(PrizeWheelTest, PrizesWeighingNothingAreRefusedBeforeASpinOrAdvertIsSpent) {
  for (auto& p : wheel->prizes) p->Weight = 0;
  wheel->InitializePrizes();
  // Two stored spins try the free path and none tries the advert path; both must stop at the
  // weight check with the count and the loaded advert untouched.
  for (int spins : {2, 0}) {
    Store().SetInt("prizeCount", spins);
    ASSERT_TRUE(ClickSpin());
    Run(6);
    EXPECT_EQ(wheel->CurState(), State::None);
    EXPECT_EQ(Store().GetInt("prizeCount", -1), spins);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_TRUE(adsWrapper->IsRewardReady());
  }
  EXPECT_TRUE(log.Contains("Prize wheel: the prizes' weights add up to 0; no spin"));
  EXPECT_FALSE(Store().HasKey("Game_First_SpinWheel"));
}

TEST_F(PrizeWheelTest, TheEntryButtonShowsTheMileageTowardADrawAndOpensTheWheel) {
  engine::SceneObject& entry = world->CreateObject("Entry");
  auto& button = entry.AddComponent<engine::Button>();
  auto& go = entry.AddComponent<TurntableButton>();
  go.textMileage.Reset(&entry.CreateChild("Mileage").AddComponent<engine::Text>());
  go.ImgMileage.Reset(&entry.CreateChild("Bar").AddComponent<engine::Image>());
  go.pointObj.Reset(&entry.CreateChild("Point"));
  go.TipsObj.Reset(&entry.CreateChild("Tips"));
  go.TipsObj->SetActive(false);
  go.TurntablePanel.Reset(wheel);

  struct Case {
    int stored;
    const char* shown;
    bool point;
    float fill;
  };
  // The bar fills toward 200, so 100 gives 0.5 and 199 gives 0.995, and it is held between 0 and
  // 1. The text shows the stored number as it is, even -20 or 350.
  const Case cases[] = {{-20, "-20", false, 0}, {0, "0", false, 0},     {100, "100", false, 0.5f},
                        {199, "199", false, 0.995f}, {200, "200", true, 1}, {350, "350", true, 1}};
  for (const Case& c : cases) {
    Store().SetInt("EndMileage", c.stored);
    go.RefreshUI();
    EXPECT_EQ(go.textMileage->text, c.shown);
    EXPECT_EQ(go.pointObj->activeSelf(), c.point) << c.stored;
    EXPECT_NEAR(go.ImgMileage->fillAmount(), c.fill, 1e-4f) << c.stored;
    EXPECT_EQ(button.enabled(), c.stored >= 200) << c.stored;
  }
  go.Useprizedraw();
  // The last case stored 350, yet the key is removed outright: a draw uses up all the mileage, and
  // the 150 above the threshold are not carried over.
  EXPECT_FALSE(Store().HasKey("EndMileage"));
  EXPECT_EQ(go.textMileage->text, "0");
  EXPECT_FALSE(button.enabled());
  go.OnClickShowTips();
  EXPECT_TRUE(go.TipsObj->activeSelf());

  // Opening from the shop hides the shop and refit pages; without a menu hub only the wheel opens.
  engine::SceneObject& shop = world->CreateObject("ShopPanel");
  engine::SceneObject& refit = world->CreateObject("CarRefitPanel");
  wheel->sceneObject().SetActive(false);
  const auto bound = std::make_pair(GarageMenuLink::shopPanel, GarageMenuLink::carRefitPanel);
  // These lambdas refer to locals of this test, so the saved hooks must be back before it ends.
  // The fixture's destructor does not restore these two, and a fatal assertion in between would
  // skip the restore.
  GarageMenuLink::shopPanel = [&] { return &shop; };
  GarageMenuLink::carRefitPanel = [&] { return &refit; };
  go.ShowTurntablePanel();
  EXPECT_TRUE(wheel->sceneObject().activeSelf());
  EXPECT_FALSE(shop.activeSelf());
  EXPECT_FALSE(refit.activeSelf());
  // Back to the hooks that find the hub, and there is none here.
  GarageMenuLink::shopPanel = bound.first;
  GarageMenuLink::carRefitPanel = bound.second;
  wheel->sceneObject().SetActive(false);
  go.ShowTurntablePanel();
  EXPECT_TRUE(wheel->sceneObject().activeSelf());
}

}  // namespace
