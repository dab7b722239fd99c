// The touch controls: pedals and arrows with synthetic pointers, the joystick, the steering wheel and the reader.
#include <cmath>

#include "ControlsTestSupport.h"
#include "engine/input/Accelerometer.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "vehicle/Inputs/VEKO_MobileInputs.h"
#include "vehicle/UI/VEKO_UI_Joystick.h"
#include "vehicle/UI/VEKO_UI_SteeringWheelController.h"

using controls_test::ControlsTest;
using engine::Vector2;

class TouchControlsTest : public ControlsTest {
 protected:
  TouchControlsTest() : ui(w.world) {}
  // The position is the lower corner of a 100 by 100 box, so a control at {50, 50} is hit in its
  // middle at {100, 100}. The button is added before the controller, which refers to it.
  VEKO_UIController& Control(const std::string& name, Vector2 pos) {
    engine::SceneObject& o = ui.Box(*ui.canvasObj, name, pos, {100, 100});
    o.AddComponent<engine::Button>();
    return o.AddComponent<VEKO_UIController>();
  }
  controls_test::Ui ui;
};

TEST_F(TouchControlsTest, PedalRampsUpWhileHeldAndBackWhenReleased) {
  VEKO_UIController& throttle = Control("Throttle", {600, 50});
  ui.events->PointerDown(3, {650, 100});
  Frames(5);  // 0.1 s
  // Five frames make 0.1 s, so the pedal moves at 5 per second: 0.5 here, and back to 0 in the
  // same time after release.
  EXPECT_NEAR(throttle.input, 0.5f, 1e-4f);
  ui.events->PointerUp(3, {650, 100});
  Frames(5);
  EXPECT_NEAR(throttle.input, 0, 1e-4f);
}

TEST_F(TouchControlsTest, FingerSlidesFromOneArrowToTheOtherAndOffEverything) {
  VEKO_UIController& left = Control("Left", {50, 50});
  VEKO_UIController& right = Control("Right", {200, 50});
  ui.events->PointerDown(1, {100, 100});
  EXPECT_TRUE(left.isPressing);
  // No pointer-up is sent: the move alone has to release the left arrow and press the right one.
  ui.events->PointerMove(1, {250, 100});
  EXPECT_FALSE(left.isPressing);
  EXPECT_TRUE(right.isPressing);
  EXPECT_EQ(VEKO_UIController::activePointers()[1].get(), &right);

  ui.events->PointerMove(1, {500, 400});
  EXPECT_FALSE(right.isPressing);
  // Uses count() because operator[] would insert the very entry whose absence is checked.
  EXPECT_EQ(VEKO_UIController::activePointers().count(1), 0u);
}

TEST_F(TouchControlsTest, NonInteractableOrSwitchedOffControlLetsGo) {
  VEKO_UIController& brake = Control("Brake", {50, 50});
  ui.events->PointerDown(2, {100, 100});
  Frames(5);
  // The pedal has to be partly down first, or the zero checked below would prove nothing.
  ASSERT_GT(brake.input, 0);
  brake.button->SetInteractable(false);
  Frames(1);
  // Switching off drops the input to 0 within one frame; the normal ramp would take longer.
  EXPECT_FLOAT_EQ(brake.input, 0);
  EXPECT_FALSE(brake.isPressing);

  brake.button->SetInteractable(true);
  ui.events->PointerUp(2, {100, 100});
  ui.events->PointerDown(4, {100, 100});
  brake.sceneObject().SetActive(false);
  // Deactivating a control must take its pointer out of the shared map, or the finger would stay
  // tied to a hidden control.
  EXPECT_EQ(VEKO_UIController::activePointers().count(4), 0u);
  brake.sceneObject().SetActive(true);
  log.Clear();
  // The finger lifts after the control already let go. This late release must do no harm, and the
  // same id has to be usable again at once.
  ui.events->PointerUp(4, {100, 100});
  ui.events->PointerDown(4, {100, 100});
  EXPECT_TRUE(brake.isPressing);
}

TEST_F(TouchControlsTest, JoystickStopsAtItsRimAndSurvivesAZeroRadius) {
  engine::SceneObject& bg = ui.Box(*ui.canvasObj, "Background", {300, 200}, {200, 200});
  engine::SceneObject& handle = ui.Box(bg, "Handle", {0, 0}, {40, 40});
  auto& stick = bg.AddComponent<VEKO_UI_Joystick>();
  stick.backgroundSprite.Reset(&engine::RectTransform::Of(bg));
  stick.handleSprite.Reset(&engine::RectTransform::Of(handle));
  Frames(1);
  // Set by hand to the middle of the background, so the drag offset is known: 200 to the right at
  // a radius of 100.
  stick.centerScreenPosition = {400, 300};
  engine::PointerEventData e;
  e.position = {600, 300};  // twice the radius to the right
  stick.OnDrag(e);
  EXPECT_FLOAT_EQ(stick.inputHorizontal(), 1);
  // The offset ratio of 2 is limited to 1, which puts the handle at 100, on the rim, and not under
  // the finger.
  EXPECT_NEAR(engine::RectTransform::Of(handle).anchoredPosition().x, 100, 1e-3f);
  stick.OnPointerUp(e);
  EXPECT_FLOAT_EQ(stick.inputHorizontal(), 0);

  // Makes the radius 0. A plain division would give infinity, yet a drag of 50 to the right must
  // still read as full right.
  engine::RectTransform::Of(bg).SetSizeDelta({0, 0});
  e.position = {450, 300};
  stick.OnDrag(e);
  EXPECT_TRUE(std::isfinite(stick.inputHorizontal()));
  EXPECT_FLOAT_EQ(stick.inputHorizontal(), 1);
}

class SteeringWheelTest : public TouchControlsTest {
 protected:
  SteeringWheelTest() {
    engine::SceneObject& o = ui.Box(*ui.canvasObj, "Wheel", {300, 200}, {200, 200});
    // With the pivot in the middle, the anchored position {400, 300} keeps the box where it was,
    // and it turns about its centre.
    engine::RectTransform::Of(o).SetPivot({0.5f, 0.5f});
    engine::RectTransform::Of(o).SetAnchoredPosition({400, 300});
    o.AddComponent<engine::CanvasGroup>();
    o.AddComponent<engine::EventTrigger>();
    wheel = &o.AddComponent<VEKO_UI_SteeringWheelController>();
  }
  VEKO_UI_SteeringWheelController* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TurnStopsAtFullLockAndRoundsToHundredths) {
  ASSERT_TRUE(wheel->steeringWheelRect);
  wheel->steeringWheelCenter = {400, 300};
  wheel->steeringWheelPressed = true;
  wheel->steeringWheelTouchPos = {400, 400};  // straight up: bearing 0
  wheel->steeringWheelTempAngle = 0;
  // Finger travel clockwise round the rim, 5 degrees per frame, 405 in all.
  for (int i = 1; i <= 81; ++i) {
    // Sine on x and cosine on y put 0 degrees straight up and count clockwise: at 90 degrees the
    // finger is at {500, 300}. Small steps are needed because 405 degrees in one jump would look
    // like 45.
    const float a = 5.0f * static_cast<float>(i) * engine::Mathf::Deg2Rad;
    wheel->steeringWheelTouchPos = {400 + 100 * std::sin(a), 300 + 100 * std::cos(a)};
    Frames(1);
  }
  // The finger travels 405 degrees but the wheel stops at 270, which is full input.
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270);
  EXPECT_FLOAT_EQ(wheel->input, 1);

  wheel->steeringWheelAngle = 33.75f;
  // 33.75 / 270 is 0.125, an exact tie at two decimals. It has to go to the even digit, 0.12;
  // rounding halves up would give 0.13.
  EXPECT_FLOAT_EQ(wheel->GetSteeringWheelInput(), 0.12f);
  wheel->steeringWheelAngle = 90;
  // 90 / 270 is 0.3333, cut to 0.33.
  EXPECT_FLOAT_EQ(wheel->GetSteeringWheelInput(), 0.33f);
}

TEST_F(SteeringWheelTest, ReleasedWheelSnapsBackOrReturnsAtTwoThousandDegreesASecond) {
  wheel->steeringWheelAngle = 15;
  Frames(1);
  // One frame of return covers 40 degrees, more than the 15 left, so the wheel ends at exactly 0
  // and does not swing past.
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0);
  EXPECT_FLOAT_EQ(wheel->input, 0);
  wheel->steeringWheelAngle = 200;
  Frames(1);  // 0.02 s at 2000 deg/s
  // 2000 degrees per second times 0.02 s is 40, and 200 - 40 leaves 160.
  EXPECT_NEAR(wheel->steeringWheelAngle, 160, 1e-3f);
}

TEST_F(SteeringWheelTest, ATapWithoutDragDoesNotLeaveTheWheelHeld) {
  ui.events->PointerDown(5, {450, 300});
  EXPECT_TRUE(wheel->IsPressed());
  // No drag event comes between down and up, so the release alone has to clear the held state.
  ui.events->PointerUp(5, {450, 300});
  EXPECT_FALSE(wheel->IsPressed());
}

class MobileReaderTest : public TouchControlsTest {
 protected:
  MobileReaderTest() {
    // Touch is switched on before the reader is created, so it starts in that state.
    settings().mobileControllerEnabled = true;
    reader = &w.world.CreateObject("Mobile").AddComponent<VEKO_MobileInputs>();
  }
  VEKO_MobileInputs* reader = nullptr;
};

TEST_F(MobileReaderTest, ArrowsAndNitrousHeldTogetherGiveFullThrottleAndNoSteer) {
  settings().mobileController = VEKO_Settings::MobileController::TouchScreen;
  auto& left = Control("Left", {0, 0});
  auto& right = Control("Right", {100, 0});
  auto& nos = Control("Nos", {200, 0});
  auto& throttle = Control("Throttle", {300, 0});
  reader->left.Reset(&left);
  reader->right.Reset(&right);
  reader->nos.Reset(&nos);
  reader->throttle.Reset(&throttle);
  left.input = right.input = nos.input = throttle.input = 1;
  // The controls are marked as pressed too, because an unpressed one would ramp back down during
  // the frame.
  left.isPressing = right.isPressing = nos.isPressing = throttle.isPressing = true;
  Frames(1);
  // Throttle and nitrous both ask for 1, and the result still has to stay at 1.
  EXPECT_FLOAT_EQ(reader->throttleInput, 1);
  // Left and right at equal strength cancel out.
  EXPECT_FLOAT_EQ(reader->steerInput, 0);
  EXPECT_FLOAT_EQ(reader->nosInput, 1);
}

TEST_F(MobileReaderTest, TiltSteersWithTheGainAndClamps) {
  settings().mobileController = VEKO_Settings::MobileController::Gyro;
  settings().gyroSensitivity = 2.5f;
  engine::Input::FeedAcceleration({0.3f, 0, 0});
  Frames(1);
  // 0.3 of tilt times the gain of 2.5 gives 0.75; the 0.5 fed next would give 1.25 and is limited
  // to 1.
  EXPECT_NEAR(reader->steerInput, 0.75f, 1e-4f);
  engine::Input::FeedAcceleration({0.5f, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(reader->steerInput, 1);
}

TEST_F(MobileReaderTest, JoystickSteeringDoesNotCreepWithoutArrows) {
  settings().mobileController = VEKO_Settings::MobileController::Joystick;
  engine::SceneObject& bg = ui.Box(*ui.canvasObj, "Stick", {0, 0}, {100, 100});
  auto& stick = bg.AddComponent<VEKO_UI_Joystick>();
  reader->joystick.Reset(&stick);
  stick.inputVector = {0.3f, 0};
  // Several frames are needed to show creep: a steer value added up per frame would have grown
  // past 0.3 by now.
  Frames(5);
  EXPECT_FLOAT_EQ(reader->steerInput, 0.3f);
}

TEST_F(MobileReaderTest, HiddenCanvasWhileTouchIsOff) {
  engine::SceneObject& canvas = w.world.CreateObject("TouchCanvas");
  // The canvas is a separate object from the reader, so hiding it does not stop the reader, which
  // has to keep running to show it again.
  reader->mobileCanvas.Reset(&canvas);
  settings().mobileControllerEnabled = false;
  Frames(1);
  EXPECT_FALSE(canvas.activeSelf());
  settings().mobileControllerEnabled = true;
  Frames(1);
  EXPECT_TRUE(canvas.activeSelf());
}
