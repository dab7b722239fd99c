/*
 * Runs the gameplay manager through a whole session: spawning the car, the countdown, missions,
 * money, police fines, wrecks and respawns. Most tests build the scene with MakeGameplay or
 * Started, change a field on the player or the manager directly, then advance the world by frames
 * or seconds so that the manager reacts by itself. Results are read from the manager, the HUD, the
 * saved values behind NAVO, the log and the attribution counter. Simulated time matters
 * throughout, since a check made before the needed frames have run would see the old state.
 * Balances are compared with a value taken earlier in the same test, so the starting money doesn't
 * matter.
 */
#include <cmath>

#include "CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/NAVO_Events.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/Player/NAVO_Player.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

using city_test::Subscription;
using GameState = NAVO_GameStates::GameState;

class NAVO_GameplayManagerTest : public city_test::CityTest {
 protected:
  // A started gameplay scene with the player car spawned.
  NAVO_GameplayManager& Started(bool withSpawnPoint = true) {
    NAVO_GameplayManager& gm = MakeGameplay(withSpawnPoint);
    // Covers the spawn and the short countdown, so tests begin in the Started state with a player
    // they can use.
    Seconds(0.3f);
    return gm;
  }
  // A mission entered through a marker of its own.
  NAVO_Marker& MarkerWith(ANAVO_Mission& mission) {
    auto& marker = world.CreateObject("Marker").AddComponent<NAVO_Marker>();
    marker.connectedMission.Reset(&mission);
    return marker;
  }
  NAVO_MissionObjective_Free& Mission(bool timeLimited, float time) {
    auto& m = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
    m.timeLimited = timeLimited;
    m.time = time;
    // The mission object begins inactive, as it is meant to be entered through a marker and not to
    // run from the moment it is created.
    m.sceneObject().SetActive(false);
    return m;
  }
};

TEST_F(NAVO_GameplayManagerTest, SceneStartSpawnsTheSelectedCarAndHandsControlOverAfterTheCountdown) {
  NAVO::SetVehicle(1);
  std::vector<GameState> states;
  // Subscribed before the manager exists, so that the change to Countdown is caught too and the
  // list holds the full order of states.
  Subscription sub(NAVO_Events::OnGameStateChanged, [&](GameState s) { states.push_back(s); });
  NAVO_GameplayManager& gm = MakeGameplay();
  // The first frame spawns the car and enters Countdown, the second shows that control is
  // withheld, and the next 0.2 seconds bring Started and hand control over.
  Frames(1);
  ASSERT_TRUE(gm.player);
  EXPECT_EQ(gm.player->sceneObject().name(), "NAVO_SUV");
  VEKO_CarController* car = gm.player->CarController();
  EXPECT_EQ(VEKO_SceneManager::Instance()->activePlayerVehicle.get(), car);
  EXPECT_EQ(gm.gameState, GameState::Countdown);
  Frames(1);
  EXPECT_FALSE(car->canControl);
  Seconds(0.2f);
  EXPECT_EQ(gm.gameState, GameState::Started);
  EXPECT_TRUE(car->canControl);
  EXPECT_EQ(states, (std::vector<GameState>{GameState::Countdown, GameState::Started}));
  EXPECT_NEAR(gm.player->transform().position().x, 20, 0.5f);
  EXPECT_TRUE(gm.defaultMission);
  EXPECT_FALSE(gm.OnMission());
  EXPECT_TRUE(log.Contains("Player named NAVO_SUV spawned."));
}

TEST_F(NAVO_GameplayManagerTest, MissingSpawnPointIsCreatedAtItsDefaultPlaceWithOneError) {
  NAVO_GameplayManager& gm = Started(false);
  ASSERT_TRUE(gm.spawnPoint);
  engine::Vector3 p = gm.spawnPoint->transform().position();
  EXPECT_NEAR((p - engine::Vector3{0, 1.5f, 15}).magnitude(), 0, 1e-4f);
  EXPECT_EQ(log.Count("Spawn point couldn't found"), 1);
  EXPECT_NEAR(gm.player->transform().position().z, 15, 0.5f);
}

TEST_F(NAVO_GameplayManagerTest, ScoreBecomesWholeMoneyAndTheFractionIsCarried) {
  NAVO_GameplayManager& gm = Started();
  NAVO_Player& p = *gm.player;
  struct Tick {
    float score;
    int money;
  };
  int start = NAVO::GetMoney();
  // The balance has to follow the whole part of the running total, not of each gain. From 120.7
  // the gains are 0.5, 0.7 and 0.1; cutting each to a whole number would pay 0 every time and stay
  // at 120, while the total correctly reaches 121 and then 122.
  for (Tick t : {Tick{120.7f, 120}, Tick{121.2f, 121}, Tick{121.9f, 121}, Tick{122.0f, 122}}) {
    p.score_Speed = t.score;
    gm.SaveMoneyInterval();
    EXPECT_EQ(NAVO::GetMoney() - start, t.money) << t.score;
  }
}

TEST_F(NAVO_GameplayManagerTest, RespawnPaysTheOldCarsScoreAndTakesNothingBack) {
  NAVO_GameplayManager& gm = Started();
  int start = NAVO::GetMoney();
  // The half point is dropped when the car is replaced: 500.5 pays 500, and the next car's 10
  // makes 510, with no leftover added.
  gm.player->score_Drift = 500.5f;
  gm.SpawnPlayer();
  // Leaves time for payouts with the new car in place. Its score starts lower than the old one's,
  // and that drop must not be booked as a negative payment.
  Seconds(2.2f);
  EXPECT_EQ(NAVO::GetMoney() - start, 500);
  gm.player->score_Drift = 10;
  gm.SpawnNewPlayer(2);
  Seconds(2.2f);
  EXPECT_EQ(NAVO::GetMoney() - start, 510);
  EXPECT_EQ(gm.player->sceneObject().name(), "NAVO_SportsCoupe");
  EXPECT_EQ(NAVO::GetVehicle(), 0);  // a swap does not change the saved choice
}

TEST_F(NAVO_GameplayManagerTest, OnePoseRecorderRunsHoweverOftenThePlayerIsSpawned) {
  NAVO_GameplayManager& gm = Started();
  // Taken after the start, so the recorder is already included. An equal count after two more
  // spawns means no routine was stacked on top of the running one.
  size_t routines = world.RoutineCount();
  gm.SpawnPlayer();
  gm.SpawnPlayer();
  Frames(2);
  EXPECT_EQ(world.RoutineCount(), routines);
  gm.player->sceneObject().transform().SetPosition({3, 1, 4});
  // Long enough for the recorder to store the new place. The comparison is with where the car is
  // now, since physics may have shifted it slightly from the position set above.
  Seconds(5.1f);
  EXPECT_NEAR(gm.LastPosition.x, gm.player->transform().position().x, 0.5f);
}

TEST_F(NAVO_GameplayManagerTest, TheCarIsPutBackAfterAMissionOnlyToAUsablePose) {
  NAVO_GameplayManager& gm = Started();
  const engine::Quaternion own = engine::Quaternion::Euler(0, 90, 0);
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    bool recorded;
    engine::Quaternion saved;
    bool moves;
    engine::Quaternion want;
  };
  // Each row gives a saved rotation and the one expected back. A quaternion of length 2 along w
  // still has a direction and normalises to identity, whereas zero and NaN have none, so the
  // fallback of 90 degrees is used with the saved position. In the first row nothing is returned
  // to compare, which leaves its last value unused.
  const Case cases[] = {
      {"nothing saved", false, engine::Quaternion::identity(), false, {}},
      {"saved unnormalised", true, {0, 0, 0, 2}, true, engine::Quaternion::identity()},
      {"saved as zero", true, {0, 0, 0, 0}, true, own},
      {"saved as NaN", true, {nan, 0, 0, 1}, true, own},
  };
  for (const Case& c : cases) {
    gm.enterTaskRecorded = c.recorded;
    gm.EnterTaskPosition = {5, 1, 7};
    gm.EnterTaskQuaternion = c.saved;
    engine::Vector3 at;
    engine::Quaternion rotation;
    // An assertion that stops the test, because the pose below has a meaning only when the return
    // value is as expected.
    ASSERT_EQ(gm.TaskStartPose(at, rotation, own), c.moves) << c.what;
    if (!c.moves) continue;
    EXPECT_NEAR(engine::Vector3::Distance(at, {5, 1, 7}), 0, 1e-4f) << c.what;
    EXPECT_NEAR(engine::Quaternion::Angle(rotation, c.want), 0, 0.01f) << c.what;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no pose was taken"));

  // Entering a marker takes the car's pose.
  gm.enterTaskRecorded = false;
  gm.player->transform().SetPositionAndRotation({3, 1, 4}, own);
  NAVO_Marker& marker = MarkerWith(Mission(false, 0));
  gm.EnteredMarker(&marker);
  engine::Vector3 at;
  engine::Quaternion rotation;
  // The fallback is identity here, 90 degrees away from the car's rotation, so getting that
  // rotation back proves it came from the pose taken at the marker.
  ASSERT_TRUE(gm.TaskStartPose(at, rotation, engine::Quaternion::identity()));
  EXPECT_NEAR(engine::Vector3::Distance(at, {3, 1, 4}), 0, 0.01f);
  EXPECT_NEAR(engine::Quaternion::Angle(rotation, own), 0, 0.01f);
}

TEST_F(NAVO_GameplayManagerTest, TimeLimitFailsTheMissionOnceAndALimitOfZeroExpires) {
  NAVO_GameplayManager& gm = Started();
  // Zero is a real limit that runs out at once. Having no limit is marked by -1, which is what the
  // manager must return to after each failure.
  for (float limit : {2.0f, 0.0f}) {
    int completed = 0;
    // Declared after the counter it captures, so it is destroyed first at the end of each pass and
    // the handler can't outlive the counter.
    Subscription sub(NAVO_Events::OnMissionCompleted, [&] { ++completed; });
    auto& mission = Mission(true, limit);
    gm.EnteredMarker(&MarkerWith(mission));
    EXPECT_FLOAT_EQ(gm.timeLimit, limit);
    Seconds(limit + 0.3f);
    EXPECT_EQ(completed, 1) << limit;
    EXPECT_FALSE(gm.OnMission()) << limit;
    EXPECT_EQ(gm.timeLimit, -1);
    // A further second with no second completion shows that the expired limit isn't handled again.
    Seconds(1);
    EXPECT_EQ(completed, 1) << limit;
  }
  // Counted over both passes: two failed missions with two reports each make 4.
  EXPECT_EQ(attribution->Count("Game_Mission_Fail"), 4);
}

TEST_F(NAVO_GameplayManagerTest, BustedOrWreckedCarStaysWithoutControlWhenTheStateChanges) {
  NAVO_GameplayManager& gm = Started();
  NAVO_Player& p = *gm.player;
  // A busting value of 100 is the full mark, and the next frame turns it into the busted state.
  p.busting = 100;
  Frames(1);
  ASSERT_TRUE(p.busted);
  gm.EnteredMarker(&MarkerWith(Mission(false, 0)));
  // Entering the mission runs a new countdown that ends in Started, the state that normally hands
  // control over. A busted car must be left out of that.
  Seconds(0.3f);
  EXPECT_EQ(gm.gameState, GameState::Started);
  EXPECT_FALSE(p.CarController()->canControl);
}

TEST_F(NAVO_GameplayManagerTest, PayingTheFineTakesWhatTheLabelShowsAndFreesThePlayer) {
  NAVO_GameplayManager& gm = Started();
  struct Case {
    float felony;
    int fine;
  };
  // The fine is fifty times the felony with the fraction dropped: 37.5 gives 1875, and 0.03 gives
  // 1.5, so 1 is charged. The label and the deduction must both show that same whole number.
  for (Case c : {Case{37.5f, 1875}, Case{0.03f, 1}}) {
    NAVO_Player& p = *gm.player;
    p.felony = c.felony;
    p.busting = 100;
    Frames(1);
    ASSERT_TRUE(p.busted);
    EXPECT_EQ(p.policeFineMoney, c.fine);
    EXPECT_EQ(hud->fineText, std::to_string(c.fine));
    int before = NAVO::GetMoney();
    gm.PayFineToBeFree();
    EXPECT_EQ(before - NAVO::GetMoney(), c.fine);
    EXPECT_FALSE(p.busted);
    EXPECT_EQ(p.policeFineMoney, 0);
    EXPECT_TRUE(p.CarController()->canControl);
    EXPECT_EQ(hud->fineText, "");
  }
  int before = NAVO::GetMoney();
  // The felony is set to a value that would cost 2500, so an unchanged balance shows that payment
  // depends on being busted and not on the felony.
  gm.player->felony = 50;
  gm.PayFineToBeFree();  // not busted: nothing to pay for
  EXPECT_EQ(NAVO::GetMoney(), before);
}

TEST_F(NAVO_GameplayManagerTest, ReleaseRestoresEveryPoliceCar) {
  NAVO_GameplayManager& gm = Started();
  auto& cops = world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
  auto& cop = world.CreateObject("Cop").AddComponent<NAVO_AI_Cop>();
  cop.damage = 70;
  // The empty slot comes first on purpose: the release has to step over it and still reach the car
  // behind it.
  cops.allCops = {nullptr, &cop};
  gm.player->busting = 100;
  Frames(1);
  gm.player->ReleaseFromBusted();
  EXPECT_EQ(cop.damage, 0);
}

TEST_F(NAVO_GameplayManagerTest, WreckedPanelWaitsTwoSecondsOnAMissionAndNoneInFreeRoam) {
  engine::SceneObject* label = nullptr;
  NAVO_GameplayManager& gm = MakeGameplay();
  label = &world.CreateObject("Wrecked");
  label->SetActive(false);
  hud->wreckedLabel.Reset(label);
  Seconds(0.3f);
  gm.player->damage = 100;
  Frames(1);
  EXPECT_TRUE(label->activeSelf());

  // Hidden again by hand, otherwise the label left over from the free roam wreck would satisfy the
  // last check.
  label->SetActive(false);
  hud->ReviveButton();
  Seconds(0.3f);
  ASSERT_TRUE(gm.player);
  gm.EnteredMarker(&MarkerWith(Mission(false, 0)));
  Seconds(0.3f);
  gm.player->damage = 100;
  // 1.5 seconds is still inside the two second delay, and the 0.7 that follow bring the total to
  // 2.2, just past it.
  Seconds(1.5f);
  EXPECT_FALSE(label->activeSelf());
  Seconds(0.7f);
  EXPECT_TRUE(label->activeSelf());
}

TEST_F(NAVO_GameplayManagerTest, MissingCarTemplateLogsOnceAndSpawnsNothing) {
  // Changed before the scene starts, since the first spawn already reads this entry. That spawn
  // and the explicit one below both fail, yet only one error may be logged.
  Catalogue().playerVehicles[0].vehicle = "city/NoSuchCar";
  NAVO_GameplayManager& gm = Started();
  gm.SpawnPlayer();
  EXPECT_FALSE(gm.player);
  EXPECT_EQ(log.Count("car template city/NoSuchCar is missing"), 1);
}

TEST_F(NAVO_GameplayManagerTest, NightTurnsOnTheHeadlights) {
  NAVO_GameplayManager& gm = MakeGameplay();
  // Set before any frame has run, so the car is spawned when it is already night.
  gm.isDay = false;
  Seconds(2);
  VEKO_Lights* lights = gm.player->CarController()->Lights();
  ASSERT_NE(lights, nullptr);
  EXPECT_TRUE(lights->lowBeamHeadlights);
  EXPECT_TRUE(lights->highBeamHeadlights);
}
