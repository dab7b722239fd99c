// The drivable demo: key presses through the input system move the car and the chase camera follows.
#include "ControlsTestSupport.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/Keyboard.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Demo/VEKO_DemoScript.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/UI/VEKO_Telemetry.h"
#include "vehicle/UI/VEKO_UILayouts.h"
#include "vehicle/UI/VEKO_UIManager.h"
#include "vehicle/UI/VEKO_UI_RebindInput.h"

using controls_test::ControlsTest;
using engine::KeyCode;
using engine::Vector3;

// Drives the demo scene as a player would, feeding keys, mouse or scripted input and stepping
// frames, then judging positions, speeds and displayed text. The constructor loads the scene into
// the fixture's world and keeps the scene manager as the registry; the tests reach the car, camera
// and canvas through it. Input fed in one step takes effect in the frames that follow, so the
// tests alternate Feed calls with Frames. A pressed key or button stays down until it is fed again
// as released.
class DemoDriveTest : public ControlsTest {
 protected:
  DemoDriveTest() {
    VEKO_UILayouts::RegisterAll();
    engine::Json scene;
    // A googletest ASSERT cannot be used in a constructor, so a failed read is recorded here and
    // the test still goes on, with an empty scene. The null checks in the tests then stop it.
    EXPECT_TRUE(engine::Assets::ReadJsonFile(veko_test::AssetsRoot() + "/scenes/DemoBlank.json", scene));
    w.world.LoadSceneFromJson(scene, "DemoBlank", 0, "scenes/DemoBlank.json");
    registry = VEKO_SceneManager::Instance();
    Frames(10);  // settle on the ground
  }
  // Looks the car up in the registry on every call instead of caching it, and may return null, so
  // tests assert on it before the first dereference.
  VEKO_CarController* Car() { return registry->activePlayerVehicle.get(); }
  VEKO_Camera* Cam() { return registry->activePlayerCamera.get(); }
  VEKO_SceneManager* registry = nullptr;
};

TEST_F(DemoDriveTest, SceneLoadsWithAPlayerCarAChaseCameraAndADashboard) {
  // Covers everything logged while loading and settling; the text of an offending line is printed
  // with the failure.
  for (const auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  ASSERT_NE(Car(), nullptr);
  ASSERT_NE(Cam(), nullptr);
  EXPECT_EQ(Cam()->cameraTarget.playerVehicle.get(), Car());
  EXPECT_NE(registry->activePlayerCanvas.get(), nullptr);
}

TEST_F(DemoDriveTest, HeldThrottleKeyDrivesTheCarAndTheCameraFollowsBehind) {
  ASSERT_NE(Car(), nullptr);
  const Vector3 start = Car()->transform().position();
  engine::Input::FeedKey(KeyCode::W, true);
  Frames(150);  // 3 s
  const Vector3 moved = Car()->transform().position() - start;
  // The displacement is projected on the car's nose, so sliding sideways adds nothing and rolling
  // backwards counts as negative.
  EXPECT_GT(Vector3::Dot(moved, Car()->transform().forward()), 5) << "the car did not drive off";
  EXPECT_GT(Car()->speed, 15);

  const Vector3 toCamera = Cam()->transform().position() - Car()->transform().position();
  // A negative projection on the forward direction means behind: at least 2 units back here, while
  // the next check keeps the camera from being left far away.
  EXPECT_LT(Vector3::Dot(toCamera, Car()->transform().forward()), -2) << "the camera is not behind the car";
  EXPECT_LT(toCamera.magnitude(), 15);

  auto* ui = registry->activePlayerCanvas.get();
  ASSERT_NE(ui, nullptr);
  // At a speed above 15 at least one of the two digit fields has to differ from zero, so the
  // joined text cannot stay "00".
  EXPECT_NE(ui->speedShiweiText->text + ui->speedBaiweiText->text, "00");

  // Let go and steer: the car turns off its straight line.
  engine::Input::FeedKey(KeyCode::W, false);
  // The throttle is already up, so the turn uses the speed the car has left.
  engine::Input::FeedKey(KeyCode::D, true);
  const float headingBefore = Car()->transform().eulerAngles().y;
  Frames(50);
  // DeltaAngle takes the signed short way round: a heading going from 359 to 4 counts as +5, not
  // -355. The sign matters, as D has to raise the heading.
  EXPECT_GT(engine::Mathf::DeltaAngle(headingBefore, Car()->transform().eulerAngles().y), 3);
}

TEST_F(DemoDriveTest, CameraKeyCyclesTheChaseCameraThroughTheCarsAnchors) {
  ASSERT_NE(Cam(), nullptr);
  engine::Input::FeedKey(KeyCode::C, true);
  Frames(1);
  // Held for exactly one frame, so that the press steps the camera mode once.
  engine::Input::FeedKey(KeyCode::C, false);
  Frames(2);
  EXPECT_EQ(Cam()->cameraMode, VEKO_Camera::CameraMode::FPS);
  EXPECT_EQ(Cam()->sceneObject().parent(), Car()->sceneObject().Find("HoodCamera"));
}

TEST_F(DemoDriveTest, ScriptedDriveThrottlesTurnsAndStops) {
  ASSERT_NE(Car(), nullptr);
  const int total = 400;
  float topSpeed = 0;
  const float heading = Car()->transform().eulerAngles().y;
  for (int i = 0; i < total; ++i) {
    // The script gets the frame index and the total, so it has to be fed before each frame it
    // should steer.
    VEKO_DemoScript::Feed(i, total);
    Frames(1);
    // The peak is kept along the way because the run ends with the car nearly standing.
    topSpeed = std::max(topSpeed, Car()->speed);
  }
  EXPECT_GT(topSpeed, 20);
  EXPECT_GT(engine::Mathf::DeltaAngle(heading, Car()->transform().eulerAngles().y), 10);
  EXPECT_LT(std::fabs(Car()->speed), 3);
}

TEST_F(DemoDriveTest, TouchThrottleHeldWithTheMouseDrivesTheCar) {
  ASSERT_NE(Car(), nullptr);
  settings().mobileControllerEnabled = true;
  Frames(2);  // the touch canvas shows
  const Vector3 start = Car()->transform().position();
  // The pointer is moved a frame before the button goes down, so it already rests on the pad when
  // the press arrives.
  engine::Input::FeedMousePosition({735, 85});  // on the throttle pad, bottom right
  Frames(1);
  engine::Input::FeedMouseButton(0, true);
  Frames(150);
  EXPECT_GT(Vector3::Dot(Car()->transform().position() - start, Car()->transform().forward()), 5);
  engine::Input::FeedMouseButton(0, false);
  Frames(1);
}

TEST_F(DemoDriveTest, TelemetryLayoutBuildsWithoutBrokenReferences) {
  auto tmpl = engine::Assets::Template("ui/VEKO_Telemetry");
  ASSERT_NE(tmpl, nullptr);
  w.world.Instantiate(*tmpl);
  Frames(1);
  for (const auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  auto* t = w.world.FindObjectOfType<VEKO_Telemetry>();
  ASSERT_NE(t, nullptr);
  // rfind with position 0 can match only at the start, which makes this a prefix check that leaves
  // the number free.
  EXPECT_EQ(t->engineRPM->text.rfind("Engine RPM: ", 0), 0u);
  EXPECT_EQ(t->wheelInfos.size(), 4u);
}

TEST_F(DemoDriveTest, OptionsPanelRebindsAKeyAndSetsTheTouchMode) {
  auto* ui = registry->activePlayerCanvas.get();
  ASSERT_NE(ui, nullptr);
  VEKO_InputManager::Instance()->Options();
  ASSERT_TRUE(ui->settings->activeSelf());
  Frames(1);

  engine::SceneObject* row = ui->settings->Find("Rebind0");
  ASSERT_NE(row, nullptr);
  row->GetComponent<engine::Button>()->Press();
  // The button press has put the entry into its waiting state, so the next key fed becomes the new
  // binding instead of acting as a command.
  engine::Input::FeedKey(KeyCode::Y, true);
  Frames(1);
  engine::Input::FeedKey(KeyCode::Y, false);
  Frames(1);
  auto* entry = row->GetComponent<VEKO_UI_RebindInput>();
  EXPECT_EQ(entry->bindingText()->text, "Y");
  EXPECT_EQ(VEKO_InputActionAsset::Get()->map(0)->action(0)->bindings()[0].overridePath, "<Keyboard>/y");

  auto* touch = ui->settings->Find("Touch/Dropdown")->GetComponent<engine::Dropdown>();
  // The option index has to line up with the touch mode it selects: the fourth option is Joystick.
  // Reordering the list breaks this.
  touch->SetValue(3);
  EXPECT_EQ(settings().mobileController, VEKO_Settings::MobileController::Joystick);
}
