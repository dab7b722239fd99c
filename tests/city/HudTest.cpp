// The in-game HUD, its advert rewards and timed interstitial, and the result and pause panels.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CityTest.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_TimeScale.h"
#include "city/UI/GameModePanels.h"
#include "city/UI/ResultPanels.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

using GameState = NAVO_GameStates::GameState;

// An advert network under the test's control: whether one is ready, and whether it pays.
struct FakeAdverts {
  // Decides whether the game is told that a reward advert can be shown.
  bool ready = true;
  // Chooses between the two outcomes of a shown reward advert: the reward callback or the skipped
  // callback.
  bool pays = true;
  // Placement names in the order the adverts were requested. Requests that stop at the readiness
  // check leave no entry.
  std::vector<std::string> placements;
  int interstitials = 0;
  // The game's callback for the latest interstitial, held back until a test calls it to play the
  // moment the advert is closed.
  std::function<void()> lastClosed;
  FakeAdverts() {
    // The hooks are shared by the whole program and capture this object, so it must stay at the
    // same address until its destructor has cleared them.
    NAVO_Adverts::rewardReadyHook() = [this] { return ready; };
    // Answers within the call itself, so a test can check the money right after the click without
    // stepping a frame. The skipped callback may be empty and is tested before use.
    NAVO_Adverts::rewardHook() = [this](std::function<void()> reward, const std::string& placement,
                                        std::function<void()> skipped) {
      placements.push_back(placement);
      if (pays)
        reward();
      else if (skipped)
        skipped();
    };
    NAVO_Adverts::interstitialHook() = [this](std::function<void()> closed) {
      ++interstitials;
      lastClosed = std::move(closed);
    };
  }
  ~FakeAdverts() {
    NAVO_Adverts::rewardReadyHook() = nullptr;
    NAVO_Adverts::rewardHook() = nullptr;
    NAVO_Adverts::interstitialHook() = nullptr;
  }
};

class HudTest : public city_test::CityTest {
 protected:
  // Time scale outlives a test. Leftover holds are dropped and the scale is set back to 1, so that
  // a paused or slowed test does not slow the next one.
  ~HudTest() override {
    NAVO_TimeScale::Clear();
    engine::Time::SetTimeScale(1);
  }
  // Builds the scene and runs it long enough for the player to exist and the round to have
  // started. Tests that touch gm.player depend on this wait.
  NAVO_GameplayManager& Started() {
    NAVO_GameplayManager& gm = MakeGameplay();
    Seconds(0.3f);
    return gm;
  }
  // Created inactive so that a panel added to it can have its references filled in before the test
  // first opens it.
  engine::SceneObject& Off(const std::string& name) {
    engine::SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  engine::Text& TextOn(const std::string& name) { return world.CreateObject(name).AddComponent<engine::Text>(); }
  engine::Image& ImageOn(const std::string& name) { return world.CreateObject(name).AddComponent<engine::Image>(); }
  // ChangeMoney takes a difference, so the wanted balance is turned into one: going from 1249 to
  // 1250 is a change of +1.
  void SetMoney(int money) { NAVO::ChangeMoney(money - NAVO::GetMoney()); }
  FakeAdverts ads;
};

TEST_F(HudTest, DamageFelonyTimerAndProgressShowTheGameState) {
  NAVO_GameplayManager& gm = Started();
  engine::Text& health = TextOn("Health");
  engine::Text& timer = TextOn("Timer");
  engine::Text& progress = TextOn("Progress");
  engine::Text& money = TextOn("Money");
  engine::Image& damageFill = ImageOn("DamageFill");
  engine::Image& felonyFill = ImageOn("FelonyFill");
  engine::Image& healthImage = ImageOn("HealthImage");
  hud->DamagText.Reset(&health);
  hud->timeText.Reset(&timer);
  hud->percentageText.Reset(&progress);
  hud->moneyText.Reset(&money);
  hud->damageFillImage.Reset(&damageFill);
  hud->felonyFillImage.Reset(&felonyFill);
  hud->DamageImage.Reset(&healthImage);
  // One picture for each stage of damage. The cases below put 0 and 20 in the first stage, 45 in
  // the second and 61 in the third.
  for (int i = 0; i < 3; ++i) hud->DamageSprites.push_back(std::make_shared<engine::Sprite>());

  struct Case {
    float damage;
    float felony;
    float fill;
    float felonyFill;
    const char* health;
    int sprite;
  };
  // Health is 100 minus damage, so 61 shows as 39. A bar is 0.0001 rather than 0 when empty, and
  // felony 150 is capped at a full bar. Damage falls from 61 to 45 in the last case, so the
  // picture has to step back as well.
  for (Case c : {Case{0, 150, 0.0001f, 1, "100", 0}, Case{20, 0, 0.2f, 0.0001f, "80", 0},
                 Case{61, 50, 0.61f, 0.5f, "39", 2}, Case{45, 0, 0.45f, 0.0001f, "55", 1}}) {
    gm.player->damage = c.damage;
    gm.player->felony = c.felony;
    Frames(1);
    EXPECT_FLOAT_EQ(damageFill.fillAmount(), c.fill) << c.damage;
    EXPECT_FLOAT_EQ(felonyFill.fillAmount(), c.felonyFill) << c.felony;
    EXPECT_EQ(health.text, c.health);
    EXPECT_EQ(healthImage.sprite, hud->DamageSprites[static_cast<size_t>(c.sprite)]) << c.damage;
  }
  EXPECT_EQ(money.text, std::to_string(NAVO::GetMoney()));

  // The score figures follow each change, and a text written over by something else is put right.
  engine::Text& drift = TextOn("Drift");
  hud->ingamePointsDriftText.Reset(&drift);
  // Scores are rounded to the nearest whole number: 12.4 shows 12 and 12.6 shows 13. The second
  // 12.6 leaves the score unchanged while the text has been overwritten, so skipping the update on
  // an equal score would leave the word "stale" on screen.
  for (float score : {0.0f, 12.4f, 12.6f, 12.6f, 250.0f}) {
    gm.player->score_Drift = score;
    drift.text = "stale";
    Frames(1);
    EXPECT_EQ(drift.text, std::to_string(static_cast<int>(std::lround(score)))) << score;
  }

  // With no mission entered the timer reads zero, whatever the manager's time limit holds.
  EXPECT_EQ(timer.text, "00:00");
  auto& mission = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
  mission.sceneObject().SetActive(false);
  auto& marker = world.CreateObject("Marker").AddComponent<NAVO_Marker>();
  marker.connectedMission.Reset(&mission);
  gm.EnteredMarker(&marker);
  // Seconds are cut, not rounded: 125.9, less the frame that passes, is 2 minutes and 5 whole
  // seconds.
  gm.timeLimit = 125.9f;
  Frames(1);
  EXPECT_EQ(timer.text, "02:05");
  EXPECT_EQ(progress.text, "<color=#3fff4d>0 / 100</color>");
  // Progress is rounded up for display, so 41.2 reads as 42.
  mission.missionProgress = 41.2f;
  Frames(1);
  EXPECT_EQ(progress.text, "<color=#3fff4d>42 / 100</color>");
}

// The balance is not loaded from the save every frame, yet a change made in the game shows in the next frame
// and one written into the file from outside within half a second.
TEST_F(HudTest, MoneyShowsChangesOfTheRunAtOnceAndOutsideEditsSoon) {
  Started();
  engine::Text& money = TextOn("Money");
  hud->moneyText.Reset(&money);
  Frames(1);
  SetMoney(700);
  Frames(1);
  EXPECT_EQ(money.text, "700");
  // Replaces the profile in the middle of a run. A balance remembered by the HUD would still show
  // 700 here.
  NAVO_SaveGameManager::Delete();
  Frames(1);
  EXPECT_EQ(money.text, std::to_string(NAVO::GetMoney())) << "a new profile";
  SetMoney(700);
  // Edits the saved profile as text, going round the functions that change money. The HUD gets no
  // word of it and has to find it by looking at the file again, which the 0.55 seconds leave time
  // for.
  engine::Json file = SaveJson();
  file["playerMoney"] = 4321;
  WriteSave(file.dump());
  Seconds(0.55f);
  EXPECT_EQ(money.text, "4321");
}

TEST_F(HudTest, PanelsSwayWithSidewaysSpeedAndComeBackToRest) {
  NAVO_GameplayManager& gm = Started();
  auto& panel = world.CreateObject("Side").AddComponent<engine::RectTransform>();
  panel.SetAnchoredPosition({100, 50});
  hud->movablePanels = {&panel};
  // Rest positions run parallel to the panel list, one entry for each panel at the same index, and
  // the sway is added to them.
  hud->defaultPanelPositions = {{100, 50}};
  engine::RigidBody* body = gm.player->CarController()->Rigid();
  ASSERT_NE(body, nullptr);
  // Directions are taken from the player's rotation, because the sway depends on speed across the
  // car and not along a world axis.
  const engine::Vector3 right = gm.player->transform().rotation() * engine::Vector3{1, 0, 0};
  const engine::Vector3 forward = gm.player->transform().rotation() * engine::Vector3{0, 0, 1};
  struct Case {
    engine::Vector3 velocity;
    float x;
  };
  // A sideways speed of 2 moves the panel by 6, from 100 to 106, and a forward speed of 10 moves
  // it not at all. The second sideways case again gives 106 and not 112, so the offset is measured
  // from rest and does not add up.
  for (Case c : {Case{right * 2, 106}, Case{forward * 10, 100}, Case{right * 2, 106}, Case{{0, 0, 0}, 100}}) {
    body->SetVelocity(c.velocity);
    // Called directly, without a world step, so physics cannot change the velocity just set. One
    // call has to reach the full offset.
    hud->LateUpdate();
    EXPECT_NEAR(panel.anchoredPosition().x, c.x, 1e-3);
    EXPECT_NEAR(panel.anchoredPosition().y, 50, 1e-3);
  }
}

TEST_F(HudTest, BustedShowsTheFineAndFirstTimeEventsComeOnce) {
  NAVO_GameplayManager& gm = Started();
  engine::SceneObject& busted = Off("Busted");
  engine::SceneObject& siren = Off("Siren");
  engine::Text& fine = TextOn("Fine");
  hud->bustedLabel.Reset(&busted);
  hud->sirenLightsImage.Reset(&siren);
  hud->policeFineText.Reset(&fine);
  Frames(3);
  EXPECT_EQ(attribution->Count("Game_First_BeWanted"), 0) << "not wanted yet";
  gm.player->inPursue = true;  // the player recomputes it each frame, so the HUD is asked straight away
  hud->LateUpdate();
  // The second call, still in pursuit, must not send the first-time event again.
  hud->LateUpdate();
  EXPECT_TRUE(siren.activeSelf());
  EXPECT_EQ(attribution->Count("Game_First_BeWanted"), 2);  // both services

  // The second arrest has to show the label and the fine like the first, while the event count
  // after the loop still stands at one send to each service. Felony 25 gives a fine of 1250, which
  // is 50 a point.
  for (int round = 0; round < 2; ++round) {
    gm.player->felony = 25;
    gm.player->busting = 100;
    Frames(1);
    ASSERT_TRUE(gm.player->busted);
    EXPECT_TRUE(busted.activeSelf());
    EXPECT_EQ(fine.text, "1250");
    // Paying ends the arrest, hides the label and empties the text, which lets the next round
    // begin from a clean state.
    hud->PayFine();
    EXPECT_FALSE(busted.activeSelf());
    EXPECT_EQ(fine.text, "");
  }
  EXPECT_EQ(attribution->Count("Game_First_BeArrested"), 2);
}

TEST_F(HudTest, TimedInterstitialPromptsFiveToOneAndPaysOnClose) {
  NAVO_GameplayManager& gm = Started();
  engine::SceneObject& prompt = Off("Prompt");
  engine::Text& promptText = TextOn("PromptText");
  hud->promptPanel.Reset(&prompt);
  hud->promptText.Reset(&promptText);
  hud->ResetAdInterval();
  // Stops just short of the 30-second wait, when the prompt must still be hidden.
  Seconds(29.9f, 0.1f);
  EXPECT_FALSE(prompt.activeSelf());
  std::vector<std::string> shown;
  // Steps until the interstitial is requested, with 80 frames of 0.1 seconds as a bound so that a
  // missing advert fails the test instead of hanging it. A text is recorded when it differs from
  // the last one, which reduces the countdown to its five messages.
  for (int i = 0; i < 80 && ads.interstitials == 0; ++i) {
    Frames(1, 0.1f);
    if (prompt.activeSelf() && (shown.empty() || shown.back() != promptText.text)) shown.push_back(promptText.text);
  }
  std::vector<std::string> want;
  for (int n = 5; n >= 1; --n) want.push_back("Play the AD after " + std::to_string(n) + "s and you will get 500!");
  EXPECT_EQ(shown, want);
  ASSERT_EQ(ads.interstitials, 1);
  EXPECT_FALSE(prompt.activeSelf());

  // Read while the advert is still open, so the difference shows that the 500 is paid by the close
  // callback.
  const int before = NAVO::GetMoney();
  ads.lastClosed();
  EXPECT_EQ(NAVO::GetMoney() - before, 500);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_TimedAds"), 1);
  EXPECT_EQ(attribution->Count("Game_TimedAds_1"), 2);

  // A reward restarts the full wait; a task taking over during the prompt ends it.
  Seconds(20, 0.1f);
  // Twenty seconds of the wait have gone by. Had the reward not restarted it, the prompt would
  // come up after ten more, well within the 29 seconds checked next; with the restart it comes
  // between 29 and 31.
  hud->OnClickAddCoin();
  Seconds(29, 0.1f);
  EXPECT_FALSE(prompt.activeSelf());
  Seconds(2, 0.1f);
  ASSERT_TRUE(prompt.activeSelf());
  // The prompt is up but its countdown has not finished. Starting a task has to hide it and cancel
  // the advert, so ten more seconds leave the interstitial count at 1.
  hud->StartTask();
  Seconds(10, 0.1f);
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_EQ(ads.interstitials, 1);
  gm.isTaskRunning = false;
  // Ending the task begins a new full wait: nothing at 29 seconds, the prompt by 31.
  hud->EndTask();
  Seconds(29, 0.1f);
  EXPECT_FALSE(prompt.activeSelf());
  Seconds(2, 0.1f);
  EXPECT_TRUE(prompt.activeSelf());
}

TEST_F(HudTest, AdvertRewardsPayOnlyWhenGranted) {
  NAVO_GameplayManager& gm = Started();
  engine::Text& coinLabel = TextOn("CoinLabel");
  hud->ADCoinText.Reset(&coinLabel);
  int before = NAVO::GetMoney();
  hud->OnClickAddCoin();
  EXPECT_EQ(NAVO::GetMoney() - before, 900);
  // The label after the click reads +600 although 900 was paid, so it is not a record of the last
  // payment.
  EXPECT_EQ(coinLabel.text, "+600");

  // With no advert ready, neither button may give anything: the balance and the felony of 60 both
  // stay as they were.
  ads.ready = false;
  before = NAVO::GetMoney();
  hud->OnClickAddCoin();
  gm.player->felony = 60;
  hud->OnClickAdFree();
  EXPECT_EQ(NAVO::GetMoney(), before);
  EXPECT_EQ(gm.player->felony, 60);

  ads.ready = true;
  hud->OnClickAdFree();
  EXPECT_EQ(gm.player->felony, 0);
  EXPECT_EQ(attribution->Count("Game_First_ClearCrime"), 2);
  gm.player->damage = 70;
  hud->OnClickADNewRevive();
  EXPECT_EQ(gm.player->damage, 0);
  // Three granted clicks leave three placements, in the order coins, clearing felony, revive. The
  // two clicks made while no advert was ready are absent.
  EXPECT_EQ(ads.placements, (std::vector<std::string>{"10", "8", "6"}));
}

TEST_F(HudTest, NitroBurnsAStoredChargeOnlyOnACarThatHasNitrous) {
  NAVO_GameplayManager& gm = Started();
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  VEKO_CarController* car = gm.player->CarController();
  // Whether the selected car comes with nitrous is left open. Both cases are handled, and nos is
  // set by the time the burn is tested.
  VEKO_Nos* nos = car->OtherAddonsManager() ? car->OtherAddonsManager()->Nos() : nullptr;

  gm.gameState = GameState::Stopped;
  hud->OnClickNosGas();
  EXPECT_TRUE(ads.placements.empty()) << "nothing outside a run";

  gm.gameState = GameState::Started;
  hud->OnClickNosGas();  // no charge: an advert refills it
  EXPECT_EQ(store.GetInt("NosCount"), 1);
  // Without nitrous a click must neither spend the charge nor report a use. The component is then
  // added and handed to the car's add-on manager, so the rest of the test runs the same way for
  // both kinds of car.
  if (!nos) {
    hud->OnClickNosGas();
    EXPECT_EQ(store.GetInt("NosCount"), 1) << "kept for a car with nitrous";
    EXPECT_EQ(attribution->Count("Game_UseNitrogenTimes"), 0);
    nos = &car->sceneObject().AddComponent<VEKO_Nos>();
    car->OtherAddonsManager()->Nos(nos);
  }
  // The button works during the countdown too, not just once the round has started.
  gm.gameState = GameState::Countdown;
  hud->OnClickNosGas();
  EXPECT_TRUE(hud->nosActive);
  EXPECT_TRUE(nos->nosInUse);
  EXPECT_EQ(store.GetInt("NosCount"), 0);
  EXPECT_EQ(attribution->Count("Game_UseNitrogenTimes"), 2);
  // The burn lasts about three seconds: still on after 2.9 and off after 3.1, both in the HUD's
  // flag and on the car.
  Seconds(2.9f);
  EXPECT_TRUE(hud->nosActive);
  Seconds(0.2f);
  EXPECT_FALSE(hud->nosActive);
  EXPECT_FALSE(nos->nosInUse);
}

TEST_F(HudTest, TheLightButtonSwitchesBothBeamsAndSkipsACarWithoutLights) {
  NAVO_GameplayManager& gm = Started();
  VEKO_CarController* car = gm.player->CarController();
  VEKO_Lights* lights = car->Lights();
  ASSERT_NE(lights, nullptr);
  engine::Image& picture = ImageOn("LightImage");
  hud->LightImage.Reset(&picture);
  hud->LightSprites = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
  // Both beams start off, so that one click has a known direction: on, with the second picture.
  lights->lowBeamHeadlights = lights->highBeamHeadlights = false;
  hud->OnClickLightBtn();
  EXPECT_TRUE(lights->lowBeamHeadlights);
  EXPECT_TRUE(lights->highBeamHeadlights);
  EXPECT_EQ(picture.sprite, hud->LightSprites[1]);
  // Removed at once rather than at the end of a frame, so the car already reports no lights when
  // the button is pressed. The click then has to leave the picture alone.
  world.DestroyImmediate(lights);
  ASSERT_EQ(car->Lights(), nullptr);
  hud->OnClickLightBtn();  // nothing to switch
  EXPECT_EQ(picture.sprite, hud->LightSprites[1]);
}

TEST_F(HudTest, OffersRotateAndABlockedOneIsSkipped) {
  Started();
  engine::SceneObject& car = Off("RewardCar");
  engine::SceneObject& ask = Off("Ask");
  engine::SceneObject& fail = Off("Fail");
  hud->MarkerRewardCarPanel.Reset(&car);
  hud->AskAcceptInfo.Reset(&ask);
  hud->FailPanel.Reset(&fail);
  hud->TogglePanels();
  EXPECT_TRUE(car.activeSelf());
  car.SetActive(false);
  fail.SetActive(true);
  // The open fail panel blocks this turn, yet the rotation moves on. That is why the next call
  // shows the car offer again and not the one that was blocked.
  hud->TogglePanels();  // the ask offer is blocked and lost
  EXPECT_FALSE(ask.activeSelf());
  fail.SetActive(false);
  hud->TogglePanels();
  EXPECT_TRUE(car.activeSelf());
}

TEST_F(HudTest, WinPanelShowsTheTripleAndPaysOneRewardOnce) {
  Started();
  engine::SceneObject& obj = Off("Win");
  WinPanel& win = obj.AddComponent<WinPanel>();
  win.TotalText.Reset(&TextOn("Total"));
  win.TotalText1.Reset(&TextOn("Total3"));
  struct Case {
    bool ready;
    bool pays;
    int paid;
  };
  // The triple is paid when an advert is ready and watched to the end. If none is ready, or it is
  // skipped, the player still gets the single reward of 10000. The same panel serves all three
  // cases, so a payment must not block the next round.
  for (Case c : {Case{true, true, 30000}, Case{false, false, 10000}, Case{true, false, 10000}}) {
    ads.ready = c.ready;
    ads.pays = c.pays;
    win.SetData(10000);
    obj.SetActive(true);
    EXPECT_EQ(win.TotalText->text, "10000");
    EXPECT_EQ(win.TotalText1->text, "30000");
    const int before = NAVO::GetMoney();
    win.OnClickTripleCoin();
    EXPECT_EQ(NAVO::GetMoney() - before, c.paid) << c.ready;
    EXPECT_FALSE(obj.activeSelf());
  }
  obj.SetActive(true);
  win.SetData(10000);
  const int before = NAVO::GetMoney();
  // Leaving by the other button pays the single reward without an advert.
  win.OnClickAgainGame();
  EXPECT_EQ(NAVO::GetMoney() - before, 10000);
}

TEST_F(HudTest, FailPanelClosedDuringTheTutorialPaysNothingAndStartsTheGuide) {
  Started();
  engine::SceneObject& obj = Off("Fail");
  FailPanel& fail = obj.AddComponent<FailPanel>();
  engine::Text& total = TextOn("Total");
  fail.TotalText.Reset(&total);
  int guides = 0;
  // The event is static and the callback refers to a local counter, so it has to be removed before
  // the test returns. The checks here do not end the test early, so the removal at the bottom is
  // reached.
  const auto sub = NAVO_UI_Manager::OnEndGuide().Add([&] { ++guides; });
  obj.SetActive(true);
  EXPECT_EQ(total.text, "500");
  int before = NAVO::GetMoney();
  // The fresh store has no finished tutorial. Closing then gives nothing of the 500 shown and
  // raises the end-of-guide event once.
  fail.OnClickClose();
  EXPECT_EQ(NAVO::GetMoney(), before);
  EXPECT_EQ(guides, 1);
  EXPECT_FALSE(obj.activeSelf());
  obj.SetActive(true);
  before = NAVO::GetMoney();
  // The advert route pays three times the 500 even in the tutorial.
  fail.OnClickTripleCoin();
  EXPECT_EQ(NAVO::GetMoney() - before, 1500);
  EXPECT_FALSE(obj.activeSelf());
  NAVO_UI_Manager::OnEndGuide().Remove(sub);
}

TEST_F(HudTest, BustedAndWreckedButtonsFollowTheMoney) {
  NAVO_GameplayManager& gm = Started();
  engine::SceneObject& bustedObj = Off("Busted");
  BustedPanel& busted = bustedObj.AddComponent<BustedPanel>();
  engine::SceneObject& coin = world.CreateObject("Coin");
  coin.AddComponent<engine::Button>();
  busted.BtnCoinFree.Reset(&coin);
  gm.player->felony = 25;
  // Felony 25 means a fine of 1250, so the two balances lie on either side of the limit, and
  // having exactly the fine is enough.
  for (int money : {1249, 1250}) {
    SetMoney(money);
    // Closed and opened again because the button's state is worked out when the panel opens, after
    // the balance has been changed.
    bustedObj.SetActive(false);
    bustedObj.SetActive(true);
    EXPECT_EQ(coin.GetComponent<engine::Button>()->interactable(), money >= 1250) << money;
  }

  engine::SceneObject& wreckedObj = Off("Wrecked");
  WreckedPanel& wrecked = wreckedObj.AddComponent<WreckedPanel>();
  gm.player->damage = 100;
  Frames(1);
  hud->PlayerWrecked(gm.player.get());
  wreckedObj.SetActive(true);
  // A repair costs 2000. One short of that must leave balance, damage and event untouched, while
  // 2500 pays for it and leaves 500.
  SetMoney(1999);
  wrecked.OnClickCoinRepair();
  EXPECT_EQ(attribution->Count("Game_First_RepairVehicle"), 0) << "no repair happened";
  EXPECT_EQ(NAVO::GetMoney(), 1999);
  SetMoney(2500);
  wrecked.OnClickCoinRepair();
  EXPECT_EQ(NAVO::GetMoney(), 500);
  EXPECT_EQ(gm.player->damage, 0);
  EXPECT_FALSE(wreckedObj.activeSelf());
  EXPECT_EQ(attribution->Count("Game_First_RepairVehicle"), 2);
}

TEST_F(HudTest, PauseAndOffersGiveTheTimeScaleBackInAnyOrder) {
  Started();
  engine::SceneObject& options = Off("Options");
  hud->optionsPanel.Reset(&options);
  // Serves as an owner key for the time scale by its address; its value plays no part.
  int offer = 0;
  hud->PauseGameButton();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  hud->ResumeGameButton();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Offer then pause, closed as opened and crosswise.
  for (bool offerFirstClosed : {false, true}) {
    NAVO_TimeScale::Hold(&offer, 0.1f);
    hud->PauseGameButton();
    EXPECT_TRUE(options.activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    if (offerFirstClosed) {
      NAVO_TimeScale::Release(&offer);
      EXPECT_EQ(engine::Time::timeScale(), 0) << "still paused";
      hud->ResumeGameButton();
    } else {
      hud->ResumeGameButton();
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f) << "the offer is still up";
      NAVO_TimeScale::Release(&offer);
    }
    EXPECT_FALSE(options.activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST_F(HudTest, PausePanelQualityButtonsStopAtTheEnds) {
  // Quality is a program-wide setting, so it is reset here and again at the end to keep the tests
  // independent.
  engine::QualitySettings::ResetToDefaults();
  engine::SceneObject& obj = Off("Pause");
  PausedPanel& pause = obj.AddComponent<PausedPanel>();
  engine::Button& left = world.CreateObject("L").AddComponent<engine::Button>();
  engine::Button& right = world.CreateObject("R").AddComponent<engine::Button>();
  pause.QualityLeftBtn.Reset(&left);
  pause.QualityRightBtn.Reset(&right);
  struct Case {
    int level;
    bool left, right;
  };
  // Levels run from 0 to 3. The button pointing past an end is disabled, and both work in between.
  // The level is set behind the panel's back, so updateQualityUI has to be called to bring the
  // buttons in line.
  for (Case c : {Case{0, false, true}, Case{2, true, true}, Case{3, true, false}}) {
    engine::QualitySettings::SetQualityLevel(c.level);
    pause.updateQualityUI();
    EXPECT_EQ(left.enabled(), c.left) << c.level;
    EXPECT_EQ(right.enabled(), c.right) << c.level;
  }
  pause.OnClickQualityRight();  // at 3 it stays
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
  engine::QualitySettings::ResetToDefaults();
}

}  // namespace

namespace {

// Uses the plain world fixture, since these panels are tested without a gameplay scene, a profile
// or adverts.
class GameModePanelsTest : public testing_support::WorldTest {};

TEST_F(GameModePanelsTest, TheOpponentIsFoundBetweenSixSecondsLeftAndTheEnd) {
  // The moment of the find is checked against a range and not a fixed value, so the match is
  // played twenty times to cover more of it.
  for (int run = 0; run < 20; ++run) {
    engine::SceneObject& obj = world.CreateObject("Match");
    obj.SetActive(false);
    MatchPanel& match = obj.AddComponent<MatchPanel>();
    engine::SceneObject& vs = world.CreateObject("VS");
    vs.SetActive(false);
    match.VSObj.Reset(&vs);
    obj.SetActive(true);
    float leftWhenFound = -1;
    // At 0.02 seconds a frame this allows twelve seconds. If no opponent turns up, the value stays
    // at -1 and the check after the loop fails.
    for (int i = 0; i < 600 && leftWhenFound < 0; ++i) {
      // Read before the step, because the panel sets its time to 0 on finding an opponent. Taking
      // one frame off gives the time that was left at that point.
      const float before = match.matchTime;
      Frames(1);
      if (vs.activeSelf()) leftWhenFound = before - 0.02f;
    }
    // A find in the very last frame can come out slightly below zero. The loop then goes on from a
    // match time of 0 and ends with -0.02, hence the limit of -0.021.
    ASSERT_GE(leftWhenFound, -0.021f) << run;
    EXPECT_LE(leftWhenFound, 6.0f) << run;
    EXPECT_EQ(match.matchTime, 0);
    world.Destroy(&obj);
  }
}

TEST_F(GameModePanelsTest, OnlyARacingChoiceOpensTheMatchPanel) {
  engine::SceneObject& obj = world.CreateObject("Modes");
  obj.SetActive(false);
  SelectGameModePanel& modes = obj.AddComponent<SelectGameModePanel>();
  engine::SceneObject& match = world.CreateObject("Match");
  match.SetActive(false);
  modes.MatchPanel.Reset(&match);
  obj.SetActive(true);
  // The panel opens with mode 0 chosen, for which StartGame leaves the match panel closed. Mode 1
  // is the racing choice that opens it.
  EXPECT_EQ(modes.selectedMode, 0);
  modes.StartGame();
  EXPECT_FALSE(match.activeSelf());
  modes.selectedMode = 1;
  modes.StartGame();
  EXPECT_TRUE(match.activeSelf());
}

}  // namespace
