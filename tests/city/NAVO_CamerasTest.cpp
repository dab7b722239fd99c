/*
 * Exercises the showroom orbit camera, the mission arrow on the chase camera, and the minimap with
 * its car icons and map camera. The orbit tests feed a shared drag input and run frames, the arrow
 * test calls Update directly, and the minimap tests add cars to the vehicle registry and let the
 * manager find them. Drag input and settings outlive a single test, so the fixture copies the
 * settings it changes on construction and puts them back on destruction.
 */
#include <cmath>

#include "CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/Cameras/NAVO_Camera.h"
#include "city/Cameras/NAVO_Camera_Orbit.h"
#include "city/Managers/NAVO_MinimapManager.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Misc/NAVO_ArrowIndicator.h"
#include "city/Misc/NAVO_MinimapItem.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Drag.h"
#include "engine/render/Camera.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class NAVO_CamerasTest : public city_test::CityTest {
 protected:
  // Pairs with the member initialisers below, which take the backups, and also runs when an ASSERT
  // has ended the test body early.
  ~NAVO_CamerasTest() override {
    NAVO_UI_Drag::ResetInputs();
    Settings().showArrowIndicator = arrowBackup;
    Settings().minimapCamera = cameraBackup;
    Settings().minimapIconForOpponentVehicle = iconBackup;
  }
  NAVO_Camera_Orbit& Orbit() {
    engine::SceneObject& pivot = world.CreateObject("Pivot");
    pivot.transform().SetPosition({0, 1, 0});
    auto& orbit = world.CreateObject("Cam").AddComponent<NAVO_Camera_Orbit>();
    orbit.target.Reset(&pivot);
    return orbit;
  }
  // Icons hang below the car; the one there, or none.
  static NAVO_MinimapItem* IconOf(VEKO_CarController& car) {
    return car.sceneObject().GetComponentInChildren<NAVO_MinimapItem>(true);
  }
  static std::string IconName(VEKO_CarController& car) {
    NAVO_MinimapItem* item = IconOf(car);
    // A placeholder name lets a missing icon show up as a failed comparison instead of a null
    // dereference.
    return item ? item->sceneObject().name() : "(none)";
  }
  bool arrowBackup = Settings().showArrowIndicator;
  std::string cameraBackup = Settings().minimapCamera, iconBackup = Settings().minimapIconForOpponentVehicle;
};

TEST_F(NAVO_CamerasTest, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, want;
  };
  // With limits of 10 and 45, 370 wraps to 10 and 400 to 40; without the wrap both would clamp to
  // 45. From the other side, -350 wraps to 10. The values 5 and 50 need no wrap and go to the
  // nearest limit.
  for (const Case& c : {Case{30, 30}, Case{5, 10}, Case{50, 45}, Case{-350, 10}, Case{370, 10}, Case{400, 40}}) {
    EXPECT_FLOAT_EQ(NAVO_Camera_Orbit::ClampAngle(c.angle, 10, 45), c.want) << c.angle;
  }
}

TEST_F(NAVO_CamerasTest, ADragTurnsTheShowroomCameraAndPausesTheCirclingForOneAndAHalfSeconds) {
  auto& orbit = Orbit();
  Frames(5);
  // The camera has been circling for five frames already, so the turn is measured from here and
  // not from zero.
  const float before = orbit.targetYaw;
  NAVO_UI_Drag::dragInput = {1, 0};
  Frames(1);
  EXPECT_NEAR(orbit.targetYaw - before, 3.0f, 1e-4f);  // 1 × 150 × 0.02, and no circling on a drag frame
  EXPECT_FALSE(orbit.autoOrbit);
  // The camera clears the input once it has used it, so one drag turns it once.
  EXPECT_EQ(NAVO_UI_Drag::dragInput.sqrMagnitude(), 0);
  // The two waits bracket the pause: after 1.4 seconds the yaw must not have moved, and 0.2
  // seconds later circling must be on again.
  Seconds(1.4f);
  EXPECT_NEAR(orbit.targetYaw - before, 3.0f, 1e-4f);
  Seconds(0.2f);
  EXPECT_TRUE(orbit.autoOrbit);
  // Circling may already have turned the camera during the last wait, so the speed is measured
  // from a new starting value.
  const float resumed = orbit.targetYaw;
  Seconds(1);
  EXPECT_NEAR(orbit.targetYaw - resumed, 7.5f, 0.01f);  // 0.05 × 150 degrees per second
  // The camera looks at the target from `distance` away, lowered by `offset`.
  const engine::Vector3 pivot = orbit.target->transform().position() + orbit.offset;
  EXPECT_NEAR((orbit.transform().position() - pivot).magnitude(), orbit.distance, 1e-3f);
}

TEST_F(NAVO_CamerasTest, PitchStaysWithinItsLimitsHoweverFarThePlayerDrags) {
  auto& orbit = Orbit();
  for (float drag : {50.0f, -50.0f}) {
    for (int i = 0; i < 20; ++i) {
      // Set anew for each frame because the camera clears it after use. The limits are checked on
      // every frame, so even a brief overshoot would fail.
      NAVO_UI_Drag::dragInput = {0, drag};
      Frames(1);
      EXPECT_GE(orbit.targetPitch, orbit.yMinLimit);
      EXPECT_LE(orbit.targetPitch, orbit.yMaxLimit);
    }
    EXPECT_FLOAT_EQ(orbit.targetPitch, drag > 0 ? orbit.yMaxLimit : orbit.yMinLimit);
  }
}

TEST_F(NAVO_CamerasTest, MissionArrowShowsOnlyWhileAControlledMissionHasATarget) {
  NAVO_GameplayManager& gm = MakeGameplay();
  engine::SceneObject& rig = world.CreateObject("ChaseRig");
  auto& veko = rig.AddComponent<VEKO_Camera>();
  rig.CreateChild("Lens").AddComponent<engine::Camera>();
  Settings().showArrowIndicator = false;
  auto& cam = rig.AddComponent<NAVO_Camera>();
  Seconds(0.3f);
  ASSERT_TRUE(gm.player);
  auto& mission = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
  mission.missionTargetPosition = {50, 0, 80};
  // Assigned directly instead of through a marker, so no countdown or transport gets in the way.
  gm.currentMission.Reset(&mission);
  cam.Update();
  // This case has to come first: once an arrow exists it is only switched off, as the end of the
  // test shows, so the pointer would no longer be empty.
  EXPECT_FALSE(cam.arrowIndicator) << "switched off in the settings: never made";

  Settings().showArrowIndicator = true;
  gm.player->CarController()->canControl = false;  // the countdown
  cam.Update();
  EXPECT_FALSE(cam.arrowIndicator);
  gm.player->CarController()->canControl = true;
  struct Case {
    float fov, extra;
  };
  // The extra offset is 0 up to a field of view of 40 and -1 from 60 on, with a straight line
  // between: 50 is half way and gives -0.5. At 75 it stays at -1.
  for (const Case& c : {Case{30, 0}, Case{40, 0}, Case{50, -0.5f}, Case{60, -1}, Case{75, -1}}) {
    veko.targetFieldOfView = c.fov;
    cam.Update();
    ASSERT_TRUE(cam.arrowIndicator);
    EXPECT_TRUE(cam.arrowIndicator->sceneObject().activeSelf());
    EXPECT_EQ(cam.arrowIndicator->target, mission.missionTargetPosition);
    EXPECT_NEAR(cam.arrowIndicator->extraOffset.z, c.extra, 1e-5f) << c.fov;
  }
  // It hangs under the chase camera's lens and follows it.
  EXPECT_EQ(cam.arrowIndicator->sceneObject().parent()->name(), "Lens");
  // A target of exactly zero counts as no target, so a mission cannot point the arrow at the world
  // origin.
  mission.missionTargetPosition = engine::Vector3::zero();
  cam.Update();
  EXPECT_FALSE(cam.arrowIndicator->sceneObject().activeSelf());
  EXPECT_EQ(cam.arrowIndicator->target, engine::Vector3::zero());
}

TEST_F(NAVO_CamerasTest, EveryCarGetsOneIconOfItsKindAndTheMapCameraFollowsThePlayer) {
  NAVO_GameplayManager& gm = MakeGameplay();
  auto& minimap = world.CreateObject("Minimap").AddComponent<NAVO_MinimapManager>();
  Seconds(0.3f);
  ASSERT_TRUE(gm.player);
  VEKO_CarController* player = gm.player->CarController();
  ASSERT_NE(player, nullptr);
  engine::SceneObject& copObj = world.CreateObject("Cop");
  auto& cop = copObj.AddComponent<VEKO_CarController>();
  // This component is what sets the police car apart; the traffic car is built the same way
  // without it and gets the opponent icon.
  copObj.AddComponent<NAVO_AI_Cop>();
  auto& traffic = world.CreateObject("Traffic").AddComponent<VEKO_CarController>();
  auto& parked = world.CreateObject("Parked").AddComponent<VEKO_CarController>();
  parked.sceneObject().SetActive(false);
  VEKO_SceneManager* registry = VEKO_SceneManager::Instance();
  // Appended instead of assigned, so that entries already in the registry stay.
  for (VEKO_CarController* c : {&cop, &traffic, &parked}) registry->allVehicles.emplace_back(c);
  Frames(2);
  EXPECT_EQ(IconName(*player), "NAVO_MinimapIconPlayer");
  EXPECT_EQ(IconName(cop), "NAVO_MinimapIconPolice");
  EXPECT_EQ(IconName(traffic), "NAVO_MinimapIconOpponent");
  EXPECT_EQ(IconOf(parked), nullptr) << "an inactive car waits for its icon";
  parked.sceneObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(IconName(parked), "NAVO_MinimapIconOpponent");
  // Several frames have passed by now, and none of them may have added a second icon.
  EXPECT_EQ(player->sceneObject().GetComponentsInChildren<NAVO_MinimapItem>(true).size(), 1u);
  // The icon floats 25 m over its car without turning with it.
  NAVO_MinimapItem* icon = IconOf(cop);
  EXPECT_LT((icon->transform().position() - cop.transform().position() - engine::Vector3{0, 25, 0}).magnitude(), 1e-3f);

  // The camera came from the template and hangs `height` over the player, turning with the car.
  NAVO_Minimap_Camera* mapCam = minimap.MinimapCamera();
  ASSERT_NE(mapCam, nullptr);
  ASSERT_NE(mapCam->Cam(), nullptr);
  ASSERT_NE(mapCam->Cam()->targetTexture, nullptr);
  player->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  Frames(1);
  const engine::Vector3 over = mapCam->transform().position() - player->transform().position();
  EXPECT_NEAR(over.y, minimap.height, 0.05f);
  EXPECT_NEAR(std::hypot(over.x, over.z), 0, 0.05f);
  EXPECT_LT((mapCam->transform().forward() - engine::Vector3::down()).magnitude(), 1e-3f);
  EXPECT_NEAR(mapCam->transform().eulerAngles().y, player->transform().eulerAngles().y, 0.01f);
  // Confirms that the car really kept its turn; otherwise the comparison above could also hold
  // with both angles near 0. The wider margin allows for the car moving during the frame.
  EXPECT_NEAR(player->transform().eulerAngles().y, 30, 2);
}

TEST_F(NAVO_CamerasTest, MissingMinimapCameraAndAnIconWithoutItsComponentAreEachSaidOnce) {
  Settings().minimapCamera = "";
  auto bare = std::make_shared<engine::ObjectTemplate>();
  // The template has a root object but no components, so it can be loaded and still cannot serve
  // as an icon.
  bare->root = engine::Json::parse(R"({"name": "IconWithoutItem"})");
  engine::Assets::Add<engine::ObjectTemplate>("test/NAVO_IconWithoutItem", bare);
  Settings().minimapIconForOpponentVehicle = "test/NAVO_IconWithoutItem";
  MakeGameplay();
  auto& minimap = world.CreateObject("Minimap").AddComponent<NAVO_MinimapManager>();
  auto& a = world.CreateObject("A").AddComponent<VEKO_CarController>();
  auto& b = world.CreateObject("B").AddComponent<VEKO_CarController>();
  VEKO_SceneManager::Instance()->allVehicles.emplace_back(&a);
  VEKO_SceneManager::Instance()->allVehicles.emplace_back(&b);
  // Long enough for many frames, so a message repeated per frame or per car would push the counts
  // above 1.
  Seconds(0.3f);
  EXPECT_EQ(log.Count("Minimap camera is not selected on the Minimap!"), 1);
  EXPECT_EQ(log.Count("Template test/NAVO_IconWithoutItem has no component of that type on its root NAVO_MinimapItem"),
            1);
  EXPECT_EQ(IconOf(a), nullptr);
  EXPECT_EQ(IconOf(b), nullptr);
  // Cars are registered even though their icon could not be made.
  EXPECT_EQ(minimap.registeredVehicles.size(), 3u);  // the player car too
  // The unusable icon object must not be left hanging below the car either.
  EXPECT_EQ(a.sceneObject().children().size(), 0u);
}
