#include "CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO_Singleton.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Misc/NAVO_HealthBar.h"
#include "city/Missions/NAVO_FreeRoamMission.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class BasesTest : public city_test::CityTest {};

namespace {

// Stand-ins of the four mission kinds, named as the game names them.
class NAVO_MissionObjective_Checkpoint : public ANAVO_Mission {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Checkpoint, ANAVO_Mission)
};
class NAVO_MissionObjective_Race : public ANAVO_Mission {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Race, ANAVO_Mission)
};

}  // namespace

TEST_F(BasesTest, SceneManagerInstanceIsCreatedOnceAndNamedAfterItsType) {
  NAVO_SceneManager* a = NAVO_Singleton<NAVO_SceneManager>::Instance();
  NAVO_SceneManager* b = NAVO_Singleton<NAVO_SceneManager>::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->sceneObject().name(), "NAVO_SceneManager");
  EXPECT_EQ(world.FindObjectsOfType<NAVO_SceneManager>().size(), 1u);
  // Components reach the same one.
  EXPECT_EQ(world.CreateObject("X").AddComponent<NAVO_SpawnPoint>().SceneManager(), a);
}

TEST_F(BasesTest, MissionResetSetsTheTextAndLimitOfItsKind) {
  auto& race = world.CreateObject("R").AddComponent<NAVO_MissionObjective_Race>();
  auto& check = world.CreateObject("C").AddComponent<NAVO_MissionObjective_Checkpoint>();
  auto& free = world.CreateObject("F").AddComponent<NAVO_FreeRoamMission>();
  race.Reset();
  check.Reset();
  free.Reset();
  EXPECT_EQ(race.misssionStartInfo, "Win The Race!");
  EXPECT_EQ(race.time, 135);
  EXPECT_TRUE(race.timeLimited);
  EXPECT_FALSE(race.startMissionInstantly);
  EXPECT_EQ(check.misssionStartInfo, "Pass All Checkpoints Before The Time Runs Out!");
  EXPECT_EQ(check.time, 15);
  EXPECT_EQ(free.misssionStartInfo, "Get Ready!");
  EXPECT_EQ(free.time, 60);
  EXPECT_FALSE(free.timeLimited);
}

TEST_F(BasesTest, VehicleKeepsItsOwnHealthBarAndIsDeadAtExactlyHundred) {
  engine::SceneObject& o = world.CreateObject("Cop");
  auto& own = o.AddComponent<NAVO_HealthBar>();
  auto& car = o.AddComponent<VEKO_CarController>();
  auto& cop = o.AddComponent<NAVO_AI_Cop>();
  size_t before = world.ObjectCount();
  EXPECT_EQ(cop.HealthBar(), &own);
  EXPECT_EQ(world.ObjectCount(), before);
  cop.damage = 99.9f;
  EXPECT_TRUE(cop.IsAlive());
  cop.damage = 100;
  EXPECT_FALSE(cop.IsAlive());
  cop.Wrecked();
  EXPECT_FALSE(car.canControl);
  car.canControl = true;
  cop.Finished();
  EXPECT_TRUE(cop.finished);
  EXPECT_FALSE(car.canControl);
}

CD_REGISTER(NAVO_MissionObjective_Checkpoint)
CD_REGISTER(NAVO_MissionObjective_Race)
