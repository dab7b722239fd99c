/*
 * Checks the polled side of input: named axes, key and mouse edges, touches and typed text, all
 * fed by hand and advanced by Input::BeginFrame. The fixture installs a table of axes whose
 * entries share names and keys on purpose, so ramping, snapping, inversion and the choice between
 * entries can be compared. Input state is global, so it is reset before and after each test. Most
 * expected values follow from the 0.05 s frame time and the rates set in SetUp.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Touchscreen.h"

using namespace engine;

namespace {

class PolledInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    table = std::make_shared<InputAxes>();
    InputAxis keys;
    keys.name = "Steer";
    keys.negativeButton = "A";
    keys.positiveButton = "D";
    keys.sensitivity = 2;
    keys.gravity = 4;
    keys.snap = true;
    InputAxis stick;
    // A second entry under the same name: reading "Steer" looks at both and takes the stronger
    // one.
    stick.name = "Steer";
    stick.type = InputAxis::Type::JoystickAxis;
    stick.axis = 0;
    stick.dead = 0.19f;
    // Copied after the keys are filled in, so it shares A and D and both rates and differs only in
    // name, snap and inversion.
    InputAxis brake = keys;
    brake.name = "Brake";
    brake.snap = false;
    brake.invert = true;
    InputAxis mouse;
    mouse.name = "Mouse X";
    mouse.type = InputAxis::Type::MouseMovement;
    mouse.sensitivity = 0.5f;
    table->axes = {keys, stick, brake, mouse};
    // The table is shared, not handed over: a later test edits it through the fixture's pointer
    // and expects the change to take effect.
    Input::SetAxes(table);
  }
  void TearDown() override { Input::Reset(); }
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) Input::BeginFrame(dt);
  }
  LogCapture log;
  std::shared_ptr<InputAxes> table;
};

TEST_F(PolledInput, AxisRisesWithSensitivityAndFallsWithGravity) {
  Input::FeedKey(KeyCode::D, true);
  Frames(5);
  // Five frames of 0.05 s at sensitivity 2 give 0.5. After the release, one frame at gravity 4
  // takes off 0.2 and leaves 0.3, and three more would pass zero, so the value stops there. The
  // raw value skips the ramp.
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Steer"), 1);
  Input::FeedKey(KeyCode::D, false);
  Frames(1);
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Steer"), 0);
  Frames(3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0);
}

TEST_F(PolledInput, BindingsEditedInTheTableTakeEffectOnTheNextFrame) {
  // The axes keep each name's key code between frames; an edited name must be looked up again.
  InputAxis& steer = table->axes[0];
  struct Case {
    const char* binding;
    KeyCode held;
    float raw;
  };
  // Rows that hold D but expect 0 show that a name for another key, an empty name or an unknown
  // name does not leave D bound.
  const Case cases[] = {
      {"D", KeyCode::D, 1},           {"d", KeyCode::D, 1},         {"rightArrow", KeyCode::RightArrow, 1},
      {"RightArrow", KeyCode::D, 0},  {"", KeyCode::D, 0},          {"JoystickButton1", KeyCode::JoystickButton1, 1},
      {"Mouse1", KeyCode::Mouse1, 1}, {"NoSuchKey", KeyCode::D, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    steer.positiveButton = c.binding;
    Input::FeedKey(c.held, true);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Steer"), c.raw);
    // Releases the key and steps a frame, so the next row does not start with it held.
    Input::FeedKey(c.held, false);
    Frames(1);
  }
}

TEST_F(PolledInput, SnapJumpsToZeroWhenTheOtherWayIsPressed) {
  Input::FeedKey(KeyCode::D, true);
  Input::FeedKey(KeyCode::A, true);  // brake axis shares the keys without snap
  Input::FeedKey(KeyCode::A, false);
  Frames(5);
  Input::FeedKey(KeyCode::D, false);
  Input::FeedKey(KeyCode::A, true);
  Frames(1);
  // Both axes had reached 0.5 before inversion. Steer drops to 0 and then moves 2 * 0.05 = 0.1 the
  // other way; Brake only goes from 0.5 to 0.4, which inversion turns into -0.4.
  EXPECT_NEAR(Input::GetAxis("Steer"), -0.1f, 1e-5f) << "snapped to 0, then one step of sensitivity";
  EXPECT_NEAR(Input::GetAxis("Brake"), -0.4f, 1e-5f) << "without snap it turns back at its own pace";
}

TEST_F(PolledInput, InvertAndDeadZoneAndMouseScale) {
  Input::FeedKey(KeyCode::D, true);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Brake"), -1);
  Input::FeedKey(KeyCode::D, false);
  Input::FeedGamepadAxis(Gamepad::Axis::LeftStickX, 0.1f);
  // Ten frames let the key entry fall back to 0, so only the stick, at 0.1 against a dead zone of
  // 0.19, could still move the axis.
  Frames(10);
  EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0) << "inside the dead zone";
  Input::FeedGamepadAxis(Gamepad::Axis::LeftStickX, -0.6f);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), -0.6f) << "the entry with the larger value wins";
  // Gives the next move a known starting point. From x 100 to 110 is 10, times sensitivity 0.5 is
  // 5, so the raw mouse value does include sensitivity.
  Input::FeedMousePosition({100, 100});
  Frames(1);
  Input::FeedMousePosition({110, 96});
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0) << "the delta belongs to one frame";
}

TEST_F(PolledInput, UnknownAxisReadsZeroAndLogsOnce) {
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Nope"), 0);
  EXPECT_EQ(log.Count("Input axis Nope is not set up"), 1);
}

TEST_F(PolledInput, KeyEdgesLastOneFrameAndTapsBetweenFramesCount) {
  Input::FeedKey(KeyCode::I, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::I));
  EXPECT_TRUE(Input::GetKey(KeyCode::I));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::I));
  EXPECT_TRUE(Input::GetKey(KeyCode::I));
  Input::FeedKey(KeyCode::I, false);
  // Pressed and released before the frame starts. Both edges must still be reported in that frame,
  // although the key is no longer held.
  Input::FeedKey(KeyCode::O, true);
  Input::FeedKey(KeyCode::O, false);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::I));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::O));
  EXPECT_FALSE(Input::GetKey(KeyCode::O));
  Input::FeedMouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
}

TEST_F(PolledInput, TouchesGoThroughTheirPhases) {
  Input::FeedTouch(3, TouchPhase::Began, {10, 20});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Input::FeedTouch(3, TouchPhase::Moved, {15, 20});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
  // A frame without a touch event turns the finger stationary and keeps it in the list.
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::FeedTouch(3, TouchPhase::Ended, {15, 20});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame so that it can be seen, and is then dropped. Asking
  // for index 0 afterwards is logged as out of range.
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  Input::GetTouch(0);
  EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(PolledInput, TypedTextIsAvailableForOneFrame) {
  Input::FeedText("ab");
  Frames(1);
  EXPECT_EQ(Input::inputString(), "ab");
  Frames(1);
  EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
