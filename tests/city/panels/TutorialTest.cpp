/*
 * Runs the tutorial popup, the task tips, the masked step-by-step guide and the money pickups in a
 * test world, and checks them through scene activity, the player's money, analytics counts and
 * stored keys. The key "Guide" ties the parts together: closing the popup or finishing the task
 * tips writes it, and once it exists the popup and the guide stay away and the tutorial pickups
 * stop reporting. A test that needs a finished tutorial therefore stores the key before it creates
 * the object under test. Time moves just through Frames and Seconds, so checks on either side of
 * such a call bracket a delay.
 */
#include <string>
#include <utility>
#include <vector>

#include "PanelsTest.h"
#include "city/Misc/AddMoneyPrefab.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/GuideManager.h"
#include "city/UI/TutorialPanel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

// Touches a pickup with a collider from inside a frame, as the physics step does: twice, as two colliders of
// one car entering in the same step would.
class Toucher : public engine::Component {
 public:
  CD_COMPONENT(Toucher, engine::Component)
  engine::Ref<AddMoneyPrefab> pickup;
  engine::Ref<engine::Collider> with;
  void Update() override {
    // The reference is read again on each pass. A pickup destroyed at once by the first touch is
    // skipped, while one that lives until the end of the frame gets the second touch and has to
    // refuse it itself.
    for (int i = 0; i < 2; ++i)
      if (AddMoneyPrefab* p = pickup.get(); p && with) p->OnTriggerEnter(*with.get());
    // Cleared so that later frames do not touch the pickup again.
    pickup.Reset();
  }
};

}  // namespace

CD_REGISTER(Toucher)

class TutorialTest : public panels_test::PanelsTest {
 protected:
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
  // The stored keys as the next start of the game reads them.
  int OnDisk(const char* key) {
    // A separate store opened on the file sees what was written out, not what is merely held in
    // memory. The default of -1 tells a missing key from a stored 0.
    engine::KeyValueStore disk(std::filesystem::path(data.path()) / "prefs.json");
    return disk.GetInt(key, -1);
  }
  TutorialPanel& Tutorial() {
    engine::SceneObject& o = Layout("TutorialPanel", true);
    // Lets a frame pass so that the panel has decided about its popup before a test looks at it.
    Frames(1);
    return *o.GetComponent<TutorialPanel>();
  }
  engine::SceneObject& HudButton(const char* name) {
    engine::SceneObject& b = world.CreateObject(name);
    // Starts hidden, so that a button the tutorial reveals can be told from one it leaves alone.
    b.SetActive(false);
    return b;
  }
};

TEST_F(TutorialTest, ThePopupShowsUntilTheTutorialIsFinishedAndClosingItFinishesIt) {
  TutorialPanel& first = Tutorial();
  ASSERT_TRUE(first.TutorialsPanel);
  EXPECT_TRUE(first.TutorialsPanel->activeSelf());
  ASSERT_TRUE(Click("TutorialPanel/Popup/Box/BtnOk"));
  EXPECT_FALSE(first.TutorialsPanel->activeSelf());
  EXPECT_EQ(OnDisk("Guide"), 1);
  EXPECT_EQ(attribution->Count("Game_CloseGuidePopup"), 2);  // once per analytics service

  // Another panel made after the key is stored plays the part of a later visit.
  TutorialPanel& later = Tutorial();
  EXPECT_FALSE(later.TutorialsPanel->activeSelf());
}

TEST_F(TutorialTest, TheTaskTipsRevealTheHudButtonsAndEndTheTutorial) {
  TutorialPanel& t = Tutorial();
  // The two groups differ in when they appear: the first together with the tips, the second when
  // the tips go away.
  engine::SceneObject* before[] = {&HudButton("Repair"), &HudButton("Clear")};
  engine::SceneObject* after[] = {&HudButton("Nos"), &HudButton("AddCoin"), &HudButton("Home"), &HudButton("Pause")};
  t.Btn_Repair.Reset(before[0]);
  t.Btn_Clear.Reset(before[1]);
  t.NosBtnObj.Reset(after[0]);
  t.AddCoinBtnObj.Reset(after[1]);
  t.HomeBtnObj.Reset(after[2]);
  t.PauseBtnObj.Reset(after[3]);

  t.EndGuid();
  EXPECT_TRUE(t.TaskGuidTips->activeSelf());
  EXPECT_TRUE(t.GuidArrowObj->activeSelf());
  for (auto* b : before) EXPECT_TRUE(b->activeSelf()) << b->name();
  for (auto* b : after) EXPECT_FALSE(b->activeSelf()) << b->name();
  // 4.9 s is still inside the wait and 4.9 + 0.2 = 5.1 s is past it, which pins the delay to about
  // five seconds. The key must not exist before then, because its mere presence counts as a
  // finished tutorial.
  Seconds(4.9f);
  EXPECT_FALSE(Store().HasKey("Guide"));
  Seconds(0.2f);
  EXPECT_FALSE(t.TaskGuidTips->activeSelf());
  EXPECT_FALSE(t.GuidArrowObj->activeSelf());
  for (auto* b : after) EXPECT_TRUE(b->activeSelf()) << b->name();
  EXPECT_EQ(OnDisk("Guide"), 1);
  EXPECT_EQ(attribution->Count("Game_PassingNoviceLevels_7"), 2);
}

TEST_F(TutorialTest, TheFelonyAndRepairTipsComeOnceEach) {
  TutorialPanel& t = Tutorial();
  // Pointers to members let one loop body set a different player field and watch a different tip
  // in each case.
  struct Case {
    const char* what;
    float NAVO_Player::*field;
    engine::Ref<engine::SceneObject> TutorialPanel::*tip;
    const char* key;
  };
  const Case cases[] = {{"felony", &NAVO_Player::felony, &TutorialPanel::FreeBtnTips, "firstFelony"},
                        {"damage", &NAVO_Player::damage, &TutorialPanel::RepairBtnTips, "firstDamage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject& tip = *(t.*c.tip).get();
    Frames(2);
    EXPECT_FALSE(tip.activeSelf());
    gm->player.get()->*c.field = 10;
    Frames(1);
    EXPECT_TRUE(tip.activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_EQ(OnDisk(c.key), 1);
    // The field is still 10 during these frames, so a hidden tip means that it has been used up,
    // not that its condition has lapsed.
    Frames(5);
    EXPECT_FALSE(tip.activeSelf()) << "seen once, never again";
    // Back to zero, so that felony plays no part in the damage case.
    gm->player.get()->*c.field = 0;
  }
}

class GuideMaskTest : public TutorialTest {
 protected:
  // Has to be called before TipsShown, which reads the pointer kept here.
  GuideManager& Guide() {
    engine::SceneObject& o = Layout("GuideMask", true);
    guide = o.GetComponent<GuideManager>();
    return *guide;
  }
  // Siblings are drawn in index order, so a higher index lies on top.
  int Index(engine::SceneObject& o) { return o.siblingIndex(); }
  // Returns every active tip, so comparing with a one-name list also catches two tips shown at
  // once.
  std::vector<std::string> TipsShown() {
    std::vector<std::string> out;
    for (const auto& t : guide->TipsObj)
      if (t->activeSelf()) out.push_back(t->name());
    return out;
  }
  GuideManager* guide = nullptr;
};

TEST_F(GuideMaskTest, EachStepLiftsItsButtonAboveTheMaskAndTheLastTipCountsDown) {
  GuideManager& g = Guide();
  ASSERT_EQ(g.buttons.size(), 6u);
  engine::SceneObject& mask = *g.guid.get();
  Seconds(0.6f);
  // Covers i = 0 to 4. The sixth step is checked after the loop, since by then the mask is gone.
  for (size_t i = 0; i + 1 < g.buttons.size(); ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject& b = *g.buttons[i].get();
    ASSERT_TRUE(b.activeSelf());
    EXPECT_EQ(Index(b), Index(mask) + 1) << "the step's button is drawn just above the mask";
    // With the mask at index 7, say, the step's button is at 8 and the tips at 9, while the
    // buttons of earlier steps are back below 7.
    EXPECT_EQ(Index(*g.TipsObjparent.get()), Index(b) + 1);
    for (size_t k = 0; k < i; ++k) EXPECT_LT(Index(*g.buttons[k].get()), Index(mask)) << "earlier steps below it";
    EXPECT_EQ(TipsShown(), std::vector<std::string>{"Tip" + std::to_string(i + 1)});
    EXPECT_EQ(attribution->Count("Game_PassingNoviceLevels_" + std::to_string(i + 1)), 2);
    ASSERT_TRUE(Click("GuideMask/" + b.name()));
    // This tap must not count: after the first step a double advance would show Tip3 where the
    // next pass expects Tip2.
    ASSERT_TRUE(Click("GuideMask/" + b.name())) << "a second tap while stepping";
    Seconds(0.6f);
  }
  // The last step: the mask goes and the objective tip counts 3, 2, 1, 0 and disappears.
  EXPECT_FALSE(mask.activeSelf());
  EXPECT_TRUE(g.countdownRunning);
  EXPECT_EQ(g.currentStep, 6);
  EXPECT_EQ(attribution->Count("Game_PassingNoviceLevels_6"), 2);
  // Event 7 belongs to the end of the task tips in TutorialPanel, so the mask must not send it.
  EXPECT_EQ(attribution->Count("Game_PassingNoviceLevels_7"), 0);
  ASSERT_TRUE(g.tipText);
  std::vector<std::string> seen;
  // At most 40 × 0.1 = 4 s, so a countdown that never stops fails the test instead of hanging it.
  // The text is read before each wait to catch the opening "3 S".
  for (int i = 0; i < 40 && g.countdownRunning; ++i) {
    if (seen.empty() || seen.back() != g.tipText->text) seen.push_back(g.tipText->text);
    Seconds(0.1f);
  }
  const std::string m = "This task objective is displayed here\n <color=red>";
  EXPECT_EQ(seen, (std::vector<std::string>{m + "3 S</color>", m + "2 S</color>", m + "1 S</color>", m + "0 S</color>"}));
  EXPECT_FALSE(g.countdownRunning);
  EXPECT_TRUE(TipsShown().empty());
}

TEST_F(GuideMaskTest, AfterTheTutorialThePointerStaysAway) {
  Store().SetInt("Guide", 0);  // its existence counts, whatever its value
  GuideManager& g = Guide();
  Seconds(1);
  EXPECT_FALSE(g.guid->activeSelf());
  EXPECT_TRUE(TipsShown().empty());
  for (const auto& b : g.buttons) EXPECT_FALSE(b->activeSelf());
  // Even a direct call must not start the guide once the key exists.
  g.NextStep();
  Seconds(1);
  EXPECT_EQ(g.currentStep, 0);
}

TEST(GuideManagerText, TheLastTipShowsWholeSecondsInRed) {
  // The halves fix the rounding: 2.5, 1.5 and 0.5 go up to 3, 2 and 1, where rounding to even
  // would give 2, 2 and 0.
  const std::pair<float, const char*> cases[] = {{3, "3"}, {2.5f, "3"}, {2.4f, "2"}, {1.5f, "2"}, {0.5f, "1"}, {0.1f, "0"}};
  for (auto [t, n] : cases)
    EXPECT_EQ(GuideManager::LastTipText("Go", t), std::string("Go\n <color=red>") + n + " S</color>") << t;
}

class MoneyPickupTest : public TutorialTest {
 protected:
  template <class T>
  T& Pickup() {
    engine::SceneObject& o = world.CreateObject("Pickup");
    o.AddComponent<engine::BoxCollider>().isTrigger = true;
    return o.AddComponent<T>();
  }
  engine::Collider& PlayerCollider() { return *gm->player->GetComponent<engine::BoxCollider>(); }
};

TEST_F(MoneyPickupTest, OnlyThePlayersCarCollectsAndOnlyOnce) {
  engine::SceneObject& traffic = world.CreateObject("TrafficCar");
  traffic.AddComponent<VEKO_CarController>();
  // A car's collider on a child object, but not the player's car.
  engine::Collider& trafficBody = traffic.CreateChild("Body").AddComponent<engine::BoxCollider>();
  engine::Collider& plain = world.CreateObject("Lamp").AddComponent<engine::BoxCollider>();
  engine::SceneObject& sensor = gm->player->sceneObject().CreateChild("Sensor");
  engine::BoxCollider& playerTrigger = sensor.AddComponent<engine::BoxCollider>();
  // Part of the player's car, yet refused because it is itself a trigger.
  playerTrigger.isTrigger = true;

  const int money = NAVO::GetMoney();
  AddMoneyPrefab& p = Pickup<AddMoneyPrefab>();
  // Turns empty when the pickup is destroyed, so the test can ask about it without touching a dead
  // object.
  engine::Ref<AddMoneyPrefab> alive(&p);
  for (engine::Collider* other : {&trafficBody, &plain, static_cast<engine::Collider*>(&playerTrigger)})
    p.OnTriggerEnter(*other);
  EXPECT_EQ(NAVO::GetMoney(), money);
  EXPECT_TRUE(alive);

  Toucher& touch = world.CreateObject("Touch").AddComponent<Toucher>();
  touch.pickup.Reset(&p);
  touch.with.Reset(&PlayerCollider());
  // Two touches in this one frame must pay 100, not 200.
  Frames(1);
  EXPECT_EQ(NAVO::GetMoney(), money + 100);
  EXPECT_EQ(informer->text, "\nRewarded: $ 100!");
  EXPECT_FALSE(alive);
}

TEST_F(MoneyPickupTest, TutorialPickupsReportTheirOddNumbersDuringTheTutorial) {
  const int money = NAVO::GetMoney();
  // Pairs of id and expected count: an odd id sends one event to each of two services, an even one
  // sends none.
  const std::pair<int, int> cases[] = {{1, 2}, {2, 0}, {3, 2}, {9, 2}, {10, 0}, {0, 0}};
  for (auto [id, sent] : cases) {
    AddMoneyPrefabGuide& p = Pickup<AddMoneyPrefabGuide>();
    p.Id = id;
    p.OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(attribution->Count("Game_NewMoney_" + std::to_string(id)), sent) << id;
  }
  // All six pickups pay, reported or not: 6 × 100.
  EXPECT_EQ(NAVO::GetMoney(), money + 600);

  Store().SetInt("Guide", 1);
  AddMoneyPrefabGuide& after = Pickup<AddMoneyPrefabGuide>();
  // An odd id, which would have been reported during the tutorial. The money is still paid.
  after.Id = 5;
  after.OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(attribution->Count("Game_NewMoney_5"), 0);
  EXPECT_EQ(NAVO::GetMoney(), money + 700);
}
