/*
 * Plays courses built in code: cones to knock over and gates to drive through, laid out as
 * children of a mission object. A course is filled with items, initialized, switched off and then
 * entered through a marker. Instead of steering a car, the tests call the items' trigger handlers
 * directly with the player's collider, so the hits and their order are exact. Frames stepped
 * afterwards let the mission take up the new counts, and the checks then read progress, target,
 * money, time limit, events and stored counters.
 */
#include "CityTest.h"
#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_MissionObjectiveManager.h"
#include "city/Managers/NAVO_MissionObjectivePositionsManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Checkpoint_Finisher.h"
#include "city/Missions/NAVO_MissionObjective_Pursuit.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "city/Player/NAVO_Player.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

using city_test::Subscription;

class CourseRunTest : public city_test::CityTest {
 protected:
  // The 0.3 seconds let the manager create the player and finish its countdown. Enter and
  // PlayerCollider need that state, so a shorter wait would leave the tests without a car to hit
  // things with.
  void SetUp() override {
    gm = &MakeGameplay();
    missions = &world.CreateObject("Missions").AddComponent<NAVO_MissionObjectiveManager>();
    Seconds(0.3f);
  }
  // A cone run of `n` cones in a row along +x, entered through a marker.
  NAVO_MissionObjective_Trailblazer& Cones(int n) {
    // The manager returns the mission base type. The static cast does no check and is right
    // because the mode asked for decides which class is created.
    auto* run = missions->CreateNewMissionObjective(NAVO_GameModes::Mode::Trailblazer);
    auto& cones = static_cast<NAVO_MissionObjective_Trailblazer&>(*run);
    for (int i = 0; i < n; ++i) {
      engine::SceneObject& cone = cones.sceneObject().CreateChild("Cone" + std::to_string(i));
      cone.transform().SetPosition({40.0f + 5 * i, 0.5f, 30});
      cone.AddComponent<engine::RigidBody>();
      cone.AddComponent<engine::BoxCollider>().size = {0.4f, 0.8f, 0.4f};
      // This is the cone's first child, the one a later test reads as child(0) to see that a hit
      // hides it. A child created before it would shift that index.
      cone.CreateChild("Marker");
      cone.AddComponent<NAVO_MissionObjective_TrailblazerItem>();
    }
    cones.Initialize();  // built after the objective woke; a scene file has its items at once
    missions->DeactivateAllMissions();
    return cones;
  }
  // Gates stand ten units apart along -x, away from the cones on +x, and their Ids run from 0 in
  // creation order. With n = 0 the course is initialized without any gate.
  NAVO_MissionObjective_Checkpoint& Gates(int n) {
    auto& gates = static_cast<NAVO_MissionObjective_Checkpoint&>(
        *missions->CreateNewMissionObjective(NAVO_GameModes::Mode::Checkpoint));
    for (int i = 0; i < n; ++i) {
      engine::SceneObject& gate = gates.sceneObject().CreateChild("Gate" + std::to_string(i));
      gate.transform().SetPosition({-40.0f - 10 * i, 1, 30});
      gate.CreateChild("Arch");
      gate.AddComponent<NAVO_MissionObjective_CheckpointItem>().Id = i;
    }
    gates.Initialize();
    missions->DeactivateAllMissions();
    return gates;
  }
  // Hands the marker straight to the gameplay manager, so no offer has to be accepted first. The
  // mission must be connected before the call, and the one frame afterwards lets the managers act
  // on it.
  void Enter(ANAVO_Mission& mission) {
    auto& marker = world.CreateObject("Marker").AddComponent<NAVO_Marker>();
    marker.connectedMission.Reset(&mission);
    gm->EnteredMarker(&marker);
    Frames(1);
  }
  // Dereferences the player and its box without a check, so it may be called only once SetUp has
  // run its frames.
  engine::Collider& PlayerCollider() { return *gm->player->GetComponent<engine::BoxCollider>(); }

  NAVO_GameplayManager* gm = nullptr;
  NAVO_MissionObjectiveManager* missions = nullptr;
};

TEST_F(CourseRunTest, NewObjectivesAreNamedByModeAndStartSwitchedOff) {
  auto& cones = Cones(2);
  EXPECT_EQ(cones.sceneObject().name(), "NAVO_Mission_Trailblazer");
  EXPECT_EQ(cones.time, 10);
  EXPECT_FALSE(cones.sceneObject().activeSelf());
  EXPECT_EQ(missions->allMissions.size(), 1u);
  ANAVO_Mission* pursuit = missions->CreateNewMissionObjective(NAVO_GameModes::Mode::Pursuit);
  ASSERT_NE(dynamic_cast<NAVO_MissionObjective_Pursuit*>(pursuit), nullptr);
  EXPECT_EQ(pursuit->sceneObject().name(), "NAVO_Mission_Pursuit");
  EXPECT_EQ(pursuit->misssionStartInfo, "Take Him Out!");
  EXPECT_EQ(missions->allMissions.size(), 2u);
  EXPECT_FALSE(pursuit->sceneObject().activeSelf());
  // A race made before its racers waits for them instead of giving up at once.
  ANAVO_Mission* race = missions->CreateNewMissionObjective(NAVO_GameModes::Mode::Race);
  EXPECT_TRUE(race->enabled());
  EXPECT_FALSE(log.Contains("Racers couldn't found"));
  auto& positions = world.CreateObject("Positions").AddComponent<NAVO_MissionObjectivePositionsManager>();
  EXPECT_EQ(positions.CreateNewPosition()->sceneObject().name(), "NAVO_MissionPosition_");
  EXPECT_EQ(positions.allPositions.size(), 1u);
}

// Four of ten cones make 40 percent, 4 x 100 money and 4 x 1 second. The fifth call repeats cone 0
// and must change none of these figures.
TEST_F(CourseRunTest, HitConesPayAtOnceAndCountTowardsProgress) {
  auto& cones = Cones(10);
  Enter(cones);
  ASSERT_EQ(cones.obstacles.size(), 10u);
  // Both starting values are read after entering, so whatever the entry itself does to money or
  // clock stays out of the differences.
  int before = NAVO::GetMoney();
  float limit = gm->timeLimit;
  for (int i = 0; i < 4; ++i) cones.obstacles[i]->OnTriggerEnter(PlayerCollider());
  cones.obstacles[0]->OnTriggerEnter(PlayerCollider());  // a cone falls only once
  Frames(1);
  EXPECT_FLOAT_EQ(cones.missionProgress, 40);
  EXPECT_EQ(cones.remainingObstacles, 6);
  EXPECT_NEAR((cones.missionTargetPosition - cones.obstacles[4]->transform().position()).magnitude(), 0, 1e-4f);
  EXPECT_EQ(NAVO::GetMoney() - before, 400);
  // The tolerance leaves room for the time that runs off the clock in the frame stepped above.
  EXPECT_NEAR(gm->timeLimit, limit + 4, 0.1f);
  EXPECT_EQ(informer->text, "\nRewarded: $ 100!");
  // A hit cone stops being kinematic and stops being a trigger, so physics can knock it about as a
  // solid body.
  EXPECT_FALSE(cones.obstacles[0]->rigidBody->isKinematic);
  EXPECT_FALSE(cones.obstacles[0]->itemCollider->isTrigger);
  EXPECT_FALSE(cones.obstacles[0]->sceneObject().child(0)->activeSelf());
  // One counter over all cones: hits 1 and 3 are milestones, each sent to both services.
  EXPECT_EQ(attribution->Count("Game_MissionMoney_1"), 2);
  EXPECT_EQ(attribution->Count("Game_MissionMoney_3"), 2);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_MissionMoney"), 4);
}

TEST_F(CourseRunTest, LastConeWinsTheRunAndEveryConeStandsAgain) {
  auto& cones = Cones(3);
  Enter(cones);
  // Taken before any hit, because the cones are free to move once struck and must be back at this
  // spot after the win.
  engine::Vector3 home = cones.obstacles[1]->transform().position();
  for (auto& c : cones.obstacles) c->OnTriggerEnter(PlayerCollider());
  Seconds(0.5f);
  EXPECT_FALSE(gm->OnMission());
  for (auto& c : cones.obstacles) {
    EXPECT_FALSE(c->collided);
    EXPECT_TRUE(c->rigidBody->isKinematic);
  }
  EXPECT_NEAR((cones.obstacles[1]->transform().position() - home).magnitude(), 0, 1e-3f);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_CompletingTask"), 1);
}

TEST_F(CourseRunTest, AFailedConeRunKeepsTheMoneyOfTheConesHit) {
  auto& cones = Cones(3);
  // The limit has to be set before the mission is entered. The cone hit adds one second, making
  // about two in all, so 2.5 seconds run past the end with two cones still standing.
  cones.time = 1;
  Enter(cones);
  int before = NAVO::GetMoney();
  cones.obstacles[0]->OnTriggerEnter(PlayerCollider());
  Seconds(2.5f);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(NAVO::GetMoney() - before, 100);
  EXPECT_EQ(attribution->Count("Game_Mission_Fail"), 2);
}

TEST_F(CourseRunTest, GatesPassOnceAddTimeAndReportUntilTheTutorialIsDone) {
  auto& gates = Gates(5);
  Enter(gates);
  float limit = gm->timeLimit;
  // Gates may be passed out of order. Three different ones of five give 60 percent and three extra
  // seconds, and the second pass of gate 1 counts for nothing.
  for (int i : {0, 1, 3}) gates.checkpoints[i]->OnTriggerEnter(PlayerCollider());
  gates.checkpoints[1]->OnTriggerEnter(PlayerCollider());
  Frames(1);
  EXPECT_FLOAT_EQ(gates.missionProgress, 60);
  EXPECT_NEAR((gates.missionTargetPosition - gates.checkpoints[3]->transform().position()).magnitude(), 0, 1e-4f);
  EXPECT_NEAR(gm->timeLimit, limit + 3, 0.1f);
  EXPECT_EQ(informer->text, "Added 1 second!");
  EXPECT_EQ(attribution->Count("Game_PassingPhotogate_3"), 2);
  // Marks the tutorial as done, after which gate 2 still counts as passed but sends no event.
  engine::KeyValueStore::Shared().SetInt("Guide", 1);
  gates.checkpoints[2]->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(attribution->Count("Game_PassingPhotogate_2"), 0);
  int completed = 0;
  // The callback refers to the local counter, which is declared first and therefore outlives the
  // subscription. Subscribing before the last gate is what makes the completion visible, and the
  // count of 1 shows it is raised once.
  Subscription sub(NAVO_Events::OnMissionCompleted, [&] { ++completed; });
  gates.checkpoints[4]->OnTriggerEnter(PlayerCollider());
  Frames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(gm->OnMission());
}

// The finish line ends the mission at once with none of the three gates passed, and it counts as a
// completed task. A collider that does not belong to the player leaves a gate unpassed.
TEST_F(CourseRunTest, FinishLineWinsWithGatesLeftAndOtherCarsPassNothing) {
  auto& gates = Gates(3);
  engine::SceneObject& line = gates.sceneObject().CreateChild("Finish");
  auto& finisher = line.AddComponent<NAVO_MissionObjective_Checkpoint_Finisher>();
  Enter(gates);
  engine::SceneObject& stranger = world.CreateObject("Traffic");
  auto& strangerCollider = stranger.AddComponent<engine::BoxCollider>();
  gates.checkpoints[0]->OnTriggerEnter(strangerCollider);
  EXPECT_FALSE(gates.checkpoints[0]->passed);
  finisher.OnTriggerEnter(PlayerCollider());
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_CompletingTask"), 1);
}

// With no gates there is no share to work out: progress stays at -1, the mission keeps running,
// and CheckErrors reports the course as faulty.
TEST_F(CourseRunTest, AnEmptyCourseNeverCompletesByItself) {
  auto& gates = Gates(0);
  Enter(gates);
  Seconds(0.5f);
  EXPECT_TRUE(gm->OnMission());
  EXPECT_EQ(gates.missionProgress, -1);
  EXPECT_TRUE(gates.CheckErrors().has_value());
}
