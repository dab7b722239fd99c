/*
 * Checks the ground rules that the city's components build on: one shared scene manager, the
 * defaults each kind of mission gets from Reset, and when a vehicle counts as dead or loses
 * control. Each test adds the components to bare objects and calls their methods directly, without
 * running any frames itself.
 */
#include "CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO_Singleton.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Misc/NAVO_HealthBar.h"
#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class BasesTest : public city_test::CityTest {};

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
  auto& cones = world.CreateObject("T").AddComponent<NAVO_MissionObjective_Trailblazer>();
  auto& check = world.CreateObject("C").AddComponent<NAVO_MissionObjective_Checkpoint>();
  auto& free = world.CreateObject("F").AddComponent<NAVO_MissionObjective_Free>();
  cones.Reset();
  check.Reset();
  free.Reset();
  EXPECT_EQ(cones.misssionStartInfo, "Hit All Cones Before The Time Runs Out!");
  EXPECT_EQ(cones.time, 10);
  EXPECT_TRUE(cones.timeLimited);
  EXPECT_FALSE(cones.startMissionInstantly);
  EXPECT_EQ(check.misssionStartInfo, "Pass All Checkpoints Before The Time Runs Out!");
  EXPECT_EQ(check.time, 15);
  EXPECT_EQ(free.misssionStartInfo, "Get Ready!");
  // The free mission carries a time of 60 although it is not time limited, so code reading the
  // time has to look at the flag as well.
  EXPECT_EQ(free.time, 60);
  EXPECT_FALSE(free.timeLimited);
}

TEST_F(BasesTest, VehicleKeepsItsOwnHealthBarAndIsDeadAtExactlyHundred) {
  engine::SceneObject& o = world.CreateObject("Cop");
  auto& own = o.AddComponent<NAVO_HealthBar>();
  auto& car = o.AddComponent<VEKO_CarController>();
  auto& cop = o.AddComponent<NAVO_AI_Cop>();
  // The objects are counted before the health bar is first asked for, so that a bar created on
  // demand would show up as a higher count.
  size_t before = world.ObjectCount();
  EXPECT_EQ(cop.HealthBar(), &own);
  EXPECT_EQ(world.ObjectCount(), before);
  cop.damage = 99.9f;
  EXPECT_TRUE(cop.IsAlive());
  cop.damage = 100;
  EXPECT_FALSE(cop.IsAlive());
  cop.Wrecked();
  EXPECT_FALSE(car.canControl);
  // Control is given back first; otherwise the last check would pass on what Wrecked left behind,
  // whatever Finished does.
  car.canControl = true;
  cop.Finished();
  EXPECT_TRUE(cop.finished);
  EXPECT_FALSE(car.canControl);
}
