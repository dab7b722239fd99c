// The chase camera: mode cycle and set-ups, follow and field of view, orbit, occlusion, and its sister cameras.
#include <cmath>

#include "ControlsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Camera/VEKO_CinematicCamera.h"
#include "vehicle/Camera/VEKO_FixedCamera.h"
#include "vehicle/Camera/VEKO_HoodCamera.h"
#include "vehicle/Camera/VEKO_WheelCamera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"

using controls_test::ControlsTest;
using engine::Vector3;
using Mode = VEKO_Camera::CameraMode;

// The rig is built first and each test adds its car afterwards, so the camera is already waiting
// when a new player car turns up. Tests then change public fields or call the camera directly,
// step frames with Frames and read back the mode, the orbit or the target field of view. Call Car
// before Drive: the car pointer is null until then.
class CameraTest : public ControlsTest {
 protected:
  CameraTest() {
    registry = VEKO_SceneManager::Instance();
    auto& rig = w.world.CreateObject("VEKO_Camera");
    rig.CreateChild("Camera").AddComponent<engine::Camera>();
    cam = &rig.AddComponent<VEKO_Camera>();
    cam->TPSAutoFocus = false;  // the bare test cars draw nothing to measure
  }
  // Zero drag keeps the speed given by Drive from fading over the frames that follow. Without
  // anchors the car has no mount for the FPS and WHEEL views, and the cycle must pass over both.
  VEKO_CarController& Car(bool anchors) {
    VEKO_CarController& c = veko_test::MakeHub(w.world);
    c.Rigid()->drag = 0;
    if (anchors) {
      veko_test::AddPart<VEKO_HoodCamera>(c.sceneObject(), "Hood");
      veko_test::AddPart<VEKO_WheelCamera>(c.sceneObject(), "WheelCam");
    }
    car = &c;
    return c;
  }
  // Converts km/h to m/s, so 75 becomes about 20.8. The direction is the car's heading at the time
  // of the call; turning the car later does not turn its velocity.
  void Drive(float kmh) { car->Rigid()->SetVelocity(car->transform().forward() * (kmh / 3.6f)); }

  VEKO_SceneManager* registry = nullptr;
  VEKO_Camera* cam = nullptr;
  VEKO_CarController* car = nullptr;
};

// No frame is stepped, so the handover has to happen while the car is being created.
TEST_F(CameraTest, RegistryHandsTheNewPlayerCarToTheCamera) {
  Car(false);
  EXPECT_EQ(registry->activePlayerCamera.get(), cam);
  EXPECT_EQ(cam->cameraTarget.playerVehicle.get(), car);
}

TEST_F(CameraTest, CycleVisitsEveryAvailableModeAndSkipsMissingAnchors) {
  Car(true);
  std::vector<Mode> seen;
  for (int i = 0; i < 6; ++i) {
    cam->ChangeCamera();
    seen.push_back(cam->cameraMode);
  }
  EXPECT_EQ(seen, (std::vector<Mode>{Mode::FPS, Mode::WHEEL, Mode::FIXED, Mode::CINEMATIC, Mode::TPS, Mode::FPS}));

  // The sixth step above ended on FPS. Forcing TOP must leave the stored index there, which makes
  // WHEEL the next stop.
  cam->ChangeCamera(Mode::TOP);
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, Mode::WHEEL);  // after the stored index, not after TOP
}

TEST_F(CameraTest, CarWithoutHoodGoesStraightToWheelAndForcedHoodFallsBackToChase) {
  Car(false);
  veko_test::AddPart<VEKO_WheelCamera>(car->sceneObject(), "WheelCam");
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, Mode::WHEEL);

  // Writing the field directly returns to the chase view without moving the cycle. The forced
  // change below skips the anchor check that the cycle makes, so the fallback and its log message
  // come with the next frame.
  cam->cameraMode = Mode::TPS;
  Frames(1);
  cam->ChangeCamera(Mode::FPS);  // forced: this car has no hood anchor
  Frames(1);
  EXPECT_EQ(cam->cameraMode, Mode::TPS);
  EXPECT_EQ(cam->sceneObject().parent(), nullptr);
  EXPECT_TRUE(log.Contains("FPS view needs its anchor"));
}

// The same flag is raised twice: with a mode change pending the change must win, but with none
// pending it must send the camera back to the chase view.
TEST_F(CameraTest, StaleOcclusionDoesNotSwallowAModeChange) {
  Car(true);
  Frames(1);
  cam->occluded = true;  // left over from the chase view
  cam->ChangeCamera(Mode::WHEEL);
  Frames(1);
  EXPECT_EQ(cam->cameraMode, Mode::WHEEL);
  EXPECT_EQ(cam->sceneObject().parent(), &car->sceneObject().Find("WheelCam")->transform().sceneObject());
  cam->occluded = true;  // now seen from the wheel
  Frames(1);
  EXPECT_EQ(cam->cameraMode, Mode::TPS);
}

// The x of the start rotation is pitch and lands in orbitY; its y is yaw and lands in orbitX. The
// first reset uses it up, so the second gives 0.
TEST_F(CameraTest, StartRotationAppliesAtTheNextResetOnly) {
  Car(false);
  cam->TPSStartRotation = {10, 30, 0};
  cam->ResetCamera();
  EXPECT_FLOAT_EQ(cam->orbitY, 10);
  EXPECT_FLOAT_EQ(cam->orbitX, 30);
  cam->ResetCamera();
  EXPECT_FLOAT_EQ(cam->orbitX, 0);
}

TEST_F(CameraTest, FieldOfViewJumpsOnResetThenEasesToTheSpeedValue) {
  Car(false);
  Drive(75);
  Frames(2);
  EXPECT_NEAR(cam->targetFieldOfView, 50, 0.1f);
  cam->ChangeCamera(Mode::CINEMATIC);
  // One frame is enough for the real lens to read exactly 30; a value still easing would miss it.
  Frames(1);
  EXPECT_FLOAT_EQ(cam->actualCamera->fieldOfView, 30);
}

// Growth in proportion to speed would turn the lead of 5 at 50 km/h into 13 at 130; the expected
// 10 shows that it is capped.
TEST_F(CameraTest, TopViewLeadsAndWidensWithSpeed) {
  Car(false);
  cam->useTopCameraMode = true;
  cam->ChangeCamera(Mode::TOP);
  for (auto [kmh, lead, size] : std::vector<std::tuple<float, float, float>>{{50, 5, 15}, {130, 10, 20}}) {
    Drive(kmh);
    Frames(2);
    EXPECT_NEAR(cam->topForwardOffset, lead, 0.05f) << kmh;
    EXPECT_NEAR(cam->targetFieldOfView, size, 0.05f) << kmh;
  }
}

TEST_F(CameraTest, AutomaticChangeEveryTenSecondsAndOffResetsTheCount) {
  Car(false);
  cam->useAutoChangeCamera = true;
  // At 0.02 s a frame, 499 frames make 9.98 s and two more make 10.02 s, which leaves room for
  // rounding on both sides of the limit. With no anchors on the car, FIXED is the next mode after
  // TPS.
  Frames(499);
  EXPECT_EQ(cam->cameraMode, Mode::TPS);
  Frames(2);
  EXPECT_EQ(cam->cameraMode, Mode::FIXED);
  cam->useAutoChangeCamera = false;
  Frames(1);
  EXPECT_FLOAT_EQ(cam->autoChangeCameraTimer, 0);
}

TEST_F(CameraTest, FirstDragStartsFromTheCarHeadingAndOrbitReturnsAtSpeed) {
  Car(false);
  car->transform().SetEulerAngles({0, 90, 0});
  Frames(1);
  engine::PointerEventData drag;
  drag.delta = {10, -1000};
  cam->OnDrag(drag);
  Frames(1);
  EXPECT_NEAR(cam->orbitX, 90, 1e-3f);  // the first step is dropped: no spin
  EXPECT_FLOAT_EQ(cam->orbitY, 70);     // pitch clamped
  cam->OnDrag(drag);
  Frames(1);
  EXPECT_NEAR(cam->orbitX, 91, 1e-3f);

  Frames(150);  // 3 s standing still: the orbit stays
  EXPECT_NE(cam->orbitX, 0);
  // Only 0.04 s pass at speed before both angles must be exactly 0, so standing still was what
  // held the orbit.
  Drive(30);
  Frames(2);
  EXPECT_FLOAT_EQ(cam->orbitX, 0);
  EXPECT_FLOAT_EQ(cam->orbitY, 0);
}

// The wall is 0.2 m thick around z = -3, so its near face is at -2.9; the camera must stop 0.2 m
// before that, at -2.7. The wall is wide and high enough to leave no view around it.
TEST_F(CameraTest, WallBetweenCarAndCameraPullsTheCameraInFrontOfIt) {
  Car(false);
  auto& wall = w.world.CreateObject("Wall");
  wall.transform().SetPosition({0, 1, -3});
  wall.AddComponent<engine::BoxCollider>().size = {20, 10, 0.2f};
  Frames(5);
  EXPECT_NEAR(cam->transform().position().z, -2.9f + 0.2f, 0.02f);
}

// The car faces +z, so a negative z is behind it. The 100 frames give the camera 2 s to swing
// round, and only the side is checked.
TEST_F(CameraTest, LookBackPutsTheChaseCameraInFrontOfTheCar) {
  Car(false);
  Frames(5);
  EXPECT_LT(cam->transform().position().z, 0);
  cam->VEKO_InputManager_OnLookBackCamera(true);
  Frames(100);
  EXPECT_GT(cam->transform().position().z, 0);
}

// The base constructor has already built the rig, so this one can add the car, switch to FIXED and
// step once to let the mode take hold.
class SisterCameraTest : public CameraTest {
 protected:
  SisterCameraTest() {
    Car(false);
    fixed = VEKO_FixedCamera::Instance();
    cam->ChangeCamera(Mode::FIXED);
    Frames(1);
  }
  VEKO_FixedCamera* fixed = nullptr;
};

// The car stays at the origin, so z is the distance itself. Calling LateUpdate alone reads the
// result before a world step can move anything.
TEST_F(SisterCameraTest, FixedCameraNarrowsItsViewWithDistance) {
  for (auto [distance, expected] : std::vector<std::pair<float, float>>{{3, 65.5f}, {20, 36}, {40, 20}}) {
    fixed->transform().SetPosition({0, 0, distance});
    fixed->LateUpdate();
    EXPECT_NEAR(cam->targetFieldOfView, expected, 0.05f) << distance;
  }
}

// Repeated because height and bearing may fall anywhere within their limits, while the ground
// distance must stay 45 m. At the full 15 degrees that is about 11.6 m to the side and 43.5 m
// ahead.
TEST_F(SisterCameraTest, FixedCameraJumpsAheadWhenNothingIsInTheWay) {
  for (int i = 0; i < 20; ++i) {
    fixed->ChangePosition();
    const Vector3 p = fixed->transform().position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 45, 0.01f);
    EXPECT_GE(p.y, 2.5f);
    EXPECT_LE(p.y, 7.5f);
    EXPECT_LE(std::fabs(std::atan2(p.x, p.z)) * engine::Mathf::Rad2Deg, 15.01f);
  }
}

// After 4 s of settling, the camera stands on the +z side, so a forward z of -1 means it looks
// back at the car. The main camera must hang from its pivot to share that view.
TEST_F(SisterCameraTest, CinematicCameraHoversTenMetresAheadFacingTheCar) {
  VEKO_CinematicCamera* cine = VEKO_CinematicCamera::Instance();
  cam->ChangeCamera(Mode::CINEMATIC);
  Frames(200);
  const Vector3 p = cine->transform().position();
  EXPECT_NEAR(p.z, 10, 0.05f);
  EXPECT_NEAR(cine->transform().forward().z, -1, 0.01f);
  EXPECT_EQ(cam->sceneObject().parent(), cine->Pivot());
}
