/*
 * Feeds simulated device events into the global input state, steps a frame, and checks what the
 * actions of a small JSON asset report through values and callbacks. The fixture resets that state
 * around each test and enables a newly parsed asset in between. An event becomes readable after
 * Input::BeginFrame, so the tests feed first, step next and read last. The later tests change
 * bindings by interactive rebinding, by path overrides and by loading saved overrides, and check
 * that refused changes leave the earlier binding in force.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/RebindingOperation.h"

using namespace engine;

namespace {

// Positions in this text are part of the tests. Map 0 holds Throttle at 0, StartEngine 1, Scaled
// 2, Handbrake 3, ChangeCamera 4 and ShiftUp 5; map 1 holds Look at 0 and Tilt at 1. A composite
// takes a binding index of its own and its parts take the ones after it, so Throttle has the
// trigger at 0, the key pair at 1, S at 2 and W at 3. Insert new entries at the end, or the
// indices below shift.
const char* kAsset = R"json({
  "name": "TestControls",
  "maps": [
    {"name": "Driving", "actions": [
      {"name": "Throttle", "type": "Value", "expectedControlType": "Axis", "bindings": [
        {"path": "<Gamepad>/rightTrigger", "id": "thr-pad"},
        {"composite": "1DAxis", "name": "Keys", "id": "thr-keys", "parts": [
          {"name": "negative", "path": "<Keyboard>/s", "id": "thr-neg"},
          {"name": "positive", "path": "<Keyboard>/w", "id": "thr-pos"}]}]},
      {"name": "StartEngine", "type": "Button", "bindings": [{"path": "<Keyboard>/i", "id": "start-i"}]},
      {"name": "Scaled", "type": "Value", "bindings": [{"path": "<Keyboard>/x", "processors": "scale(factor=1.3)", "id": "sc"}]},
      {"name": "Handbrake", "type": "Value", "bindings": [{"path": "<Gamepad>/buttonSouth", "id": "hb-pad"}]},
      {"name": "ChangeCamera", "type": "Button", "bindings": [{"path": "<Gamepad>/select", "id": "cam-pad"}]},
      {"name": "ShiftUp", "type": "Button", "bindings": [{"path": "<Gamepad>/rightShoulder", "id": "up-pad"}]}]},
    {"name": "Camera", "actions": [
      {"name": "Look", "type": "Value", "expectedControlType": "Vector2", "bindings": [
        {"composite": "2DVector", "name": "WASD", "id": "look", "parts": [
          {"name": "up", "path": "<Keyboard>/upArrow", "id": "look-up"},
          {"name": "down", "path": "<Keyboard>/downArrow", "id": "look-down"},
          {"name": "left", "path": "<Keyboard>/leftArrow", "id": "look-left"},
          {"name": "right", "path": "<Keyboard>/rightArrow", "id": "look-right"}]}]},
      {"name": "Tilt", "type": "Value", "bindings": [{"path": "<Accelerometer>/acceleration", "id": "tilt"}]}]}
  ]})json";

class InputActions : public ::testing::Test {
 protected:
  // A failed parse stops here, before Enable would go through a null pointer, and the test body is
  // then skipped.
  void SetUp() override {
    Input::Reset();
    asset = InputActionAsset::FromJsonText(kAsset, "test");
    ASSERT_TRUE(asset);
    asset->Enable();
  }
  void TearDown() override {
    asset.reset();
    Input::Reset();
  }
  // Feeds one key change and steps one 20 ms frame so that it can be read. The key stays down over
  // later calls until it is fed with false, which is how the tests hold several keys at once.
  void Key(KeyCode k, bool down) {
    Input::FeedKey(k, down);
    Input::BeginFrame(0.02f);
  }
  // Dereferences both lookups unchecked, so the pair must exist in kAsset; map() and action()
  // return null for a position past the end.
  InputAction& A(int map, int action) { return *asset->map(map)->action(action); }

  LogCapture log;
  std::shared_ptr<InputActionAsset> asset;
};

TEST_F(InputActions, MapsAndActionsAreAddressedByPositionAndName) {
  EXPECT_EQ(A(0, 1).name(), "StartEngine");
  EXPECT_EQ(asset->FindAction("Camera/Look"), &A(1, 0));
  // The map name may be left out, and case is ignored: "look" finds Look.
  EXPECT_EQ(asset->FindAction("look"), &A(1, 0));
  EXPECT_EQ(asset->map(0)->action(99), nullptr);
  EXPECT_EQ(asset->map(5), nullptr);
  EXPECT_TRUE(log.Contains("no action at position 99"));
}

// W alone gives 1 - 0 = 1, both keys give 1 - 1 = 0, and S alone gives 0 - 1 = -1. The trigger
// stays at rest, so the key pair alone decides the value.
TEST_F(InputActions, OneDimensionalCompositeReadsPositiveMinusNegative) {
  Key(KeyCode::W, true);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), 1);
  Key(KeyCode::S, true);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), 0);
  Key(KeyCode::W, false);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), -1);
}

TEST_F(InputActions, TwoDimensionalCompositeIsNormalisedOnDiagonals) {
  Key(KeyCode::RightArrow, true);
  EXPECT_EQ(A(1, 0).ReadValue<Vector2>(), Vector2(1, 0));
  // Right is still held, so the raw sum is (1, 1) with length 1.414; dividing by that length gives
  // 0.7071 on both axes.
  Key(KeyCode::UpArrow, true);
  Vector2 v = A(1, 0).ReadValue<Vector2>();
  EXPECT_NEAR(v.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(v.y, 0.7071f, 1e-3f);
}

TEST_F(InputActions, StrongestBindingWinsAndProcessorsScaleUnclamped) {
  Input::FeedGamepadAxis(Gamepad::Axis::RightTrigger, 0.4f);
  Input::BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), 0.4f);
  // The trigger still reads 0.4 here. The result is 1 and not 1.4, because bindings compete and
  // are not summed.
  Key(KeyCode::W, true);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), 1);
  Key(KeyCode::X, true);
  // A held key reads 1, and the scale processor multiplies it by 1.3 with no clamp back to 1.
  EXPECT_FLOAT_EQ(A(0, 2).ReadValue<float>(), 1.3f);
}

TEST_F(InputActions, EachGamepadButtonDrivesTheControlOfItsOwnName) {
  struct Case {
    Gamepad::Button button;
    int action;
  };
  for (Case c : {Case{Gamepad::Button::South, 3}, Case{Gamepad::Button::Select, 4},
                 Case{Gamepad::Button::RightShoulder, 5}}) {
    Input::FeedGamepadButton(c.button, true);
    Input::BeginFrame(0.02f);
    // Reads all three actions on each press, so two buttons swapped in the mapping would show up
    // as a 1 in the wrong place.
    for (int a = 3; a <= 5; ++a)
      EXPECT_FLOAT_EQ(A(0, a).ReadValue<float>(), a == c.action ? 1 : 0) << "button " << static_cast<int>(c.button);
    // The release is needed before the next case, or this action would still read 1 there.
    Input::FeedGamepadButton(c.button, false);
    Input::BeginFrame(0.02f);
    EXPECT_FLOAT_EQ(A(0, c.action).ReadValue<float>(), 0);
  }
}

TEST_F(InputActions, ButtonRaisesPerformedOnPressAndCancelledOnRelease) {
  std::vector<std::string> seen;
  InputAction& start = A(0, 1);
  start.started.Add([&](const InputAction::CallbackContext&) { seen.push_back("started"); });
  // Records "?" if the context does not report the performed phase, which would then fail the
  // comparison at the end.
  start.performed.Add(
      [&](const InputAction::CallbackContext& c) { seen.push_back(c.performed() ? "performed" : "?"); });
  start.canceled.Add([&](const InputAction::CallbackContext&) { seen.push_back("canceled"); });
  Key(KeyCode::I, true);
  EXPECT_TRUE(start.WasPressedThisFrame());
  Input::BeginFrame(0.02f);  // held: nothing new
  EXPECT_FALSE(start.WasPressedThisFrame());
  Key(KeyCode::I, false);
  // Comparing the whole list pins both the order and the count: the press raises started and then
  // performed, the held frame adds nothing, and the release adds canceled.
  EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "canceled"}));
}

TEST_F(InputActions, DisabledActionReadsZeroAndRaisesNothing) {
  int performed = 0;
  A(0, 1).performed.Add([&](const InputAction::CallbackContext&) { ++performed; });
  asset->map(0)->Disable();
  Key(KeyCode::I, true);
  Key(KeyCode::W, true);
  EXPECT_EQ(performed, 0);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), 0);
  EXPECT_TRUE(asset->map(1)->enabled());
  // An action can be enabled by itself while the rest of its map stays off. W has been held all
  // along, so the next frame reads 1 without a new key event.
  A(0, 0).Enable();
  Input::BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(A(0, 0).ReadValue<float>(), 1);
}

TEST_F(InputActions, AccelerometerReadsOnlyOnceEnabled) {
  Input::FeedAcceleration({0.3f, 0, -1});
  Input::BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.3f);
  // The polled value is available at once, but the action reads 0 until the device is enabled. The
  // sample fed earlier is kept, so one more frame after enabling is enough and nothing is fed
  // again.
  EXPECT_FLOAT_EQ(A(1, 1).ReadValue<Vector3>().x, 0);
  InputSystem::EnableDevice(*Accelerometer::current());
  Input::BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(A(1, 1).ReadValue<Vector3>().x, 0.3f);
}

TEST_F(InputActions, DisplayStringsNameKeysAndCompositeParts) {
  std::string layout, path;
  // The two out parameters receive the parts of "<Keyboard>/i": the device layout, and the control
  // path below it.
  EXPECT_EQ(A(0, 1).GetBindingDisplayString(0, InputAction::DisplayStringOptions::None, &layout, &path), "I");
  EXPECT_EQ(layout, "Keyboard");
  EXPECT_EQ(path, "i");
  // Shown in the order up, left, down, right, although the asset lists up, down, left, right.
  EXPECT_EQ(A(1, 0).GetBindingDisplayString(0), "Up Arrow/Left Arrow/Down Arrow/Right Arrow");
  EXPECT_EQ(A(0, 0).GetBindingDisplayString(1), "S/W");
}

TEST_F(InputActions, RebindingAFourPartCompositeAsksForEachPart) {
  InputAction& look = A(1, 0);
  look.Disable();
  // Listed in part order: up, down, left, right. The loop starts at part 1 because index 0 is the
  // composite itself.
  const KeyCode keys[] = {KeyCode::I, KeyCode::K, KeyCode::J, KeyCode::L};
  for (int part = 1; part <= 4; ++part) {
    bool completed = false;
    auto op = look.PerformInteractiveRebinding(part);
    // A part asks for a Button even though the action as a whole expects a Vector2.
    EXPECT_EQ(op->expectedControlType(), "Button");
    op->WithControlsExcluding("<Mouse>").OnComplete([&](RebindingOperation& o) {
      completed = true;
      o.Dispose();
    });
    op->Start();
    Input::FeedMouseButton(0, true);  // excluded: ignored
    Input::BeginFrame(0.02f);
    Input::FeedMouseButton(0, false);
    EXPECT_FALSE(completed);
    Key(keys[part - 1], true);
    // The release also leaves no key held when the next part starts listening.
    Key(keys[part - 1], false);
    EXPECT_TRUE(completed) << "part " << part;
  }
  EXPECT_EQ(look.bindings()[1].overridePath, "<Keyboard>/i");
  EXPECT_EQ(look.bindings()[4].overridePath, "<Keyboard>/l");
  // Overrides land on the parts, while the composite's own entry stays as it was. Its display
  // string still changes, since it is built from the parts.
  EXPECT_FALSE(look.bindings()[0].hasOverrides());
  EXPECT_EQ(look.GetBindingDisplayString(0), "I/J/K/L");
  look.Enable();
  Key(KeyCode::L, true);
  EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(1, 0));
}

TEST_F(InputActions, RebindIgnoresHeldControlsAndCancelsThroughEscape) {
  InputAction& start = A(0, 1);
  start.Disable();
  // A control already down when the operation starts must not count as the user's choice, so the
  // frame after Start has to pass without completing.
  Key(KeyCode::Q, true);  // held before the rebind starts
  bool canceled = false, completed = false;
  auto op = start.PerformInteractiveRebinding(0);
  op->WithCancelingThrough("<Keyboard>/escape")
      .OnComplete([&](RebindingOperation&) { completed = true; })
      .OnCancel([&](RebindingOperation&) { canceled = true; })
      .Start();
  Input::BeginFrame(0.02f);
  EXPECT_FALSE(completed);
  Key(KeyCode::Escape, true);
  EXPECT_TRUE(canceled);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(start.bindings()[0].hasOverrides());
}

TEST_F(InputActions, OverridesRoundTripThroughJsonWithOneNotification) {
  ASSERT_TRUE(A(0, 1).ApplyBindingOverride(0, "<Keyboard>/f1"));
  ASSERT_TRUE(A(1, 0).ApplyBindingOverride(2, "<Gamepad>/leftStick/down"));
  std::string saved = asset->SaveBindingOverridesAsJson();

  auto fresh = InputActionAsset::FromJsonText(kAsset, "fresh");
  // This override is missing from the saved text, so it shows that loading replaces the existing
  // set and does not merge into it.
  ASSERT_TRUE(fresh->FindAction("Driving/Throttle")->ApplyBindingOverride(0, "<Keyboard>/t"));
  int notifications = 0;
  auto id = InputSystem::onActionChange().Add([&](Object& o, InputActionChange c) {
    // Filters on the asset itself. Loading removes one override and applies two, yet this must
    // count a single change.
    if (c == InputActionChange::BoundControlsChanged && &o == fresh.get()) ++notifications;
  });
  ASSERT_TRUE(fresh->LoadBindingOverridesFromJson(saved));
  // The listener captures locals by reference and sits on an event that outlives this test, so it
  // has to be removed before they go out of scope.
  InputSystem::onActionChange().Remove(id);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(fresh->FindAction("StartEngine")->bindings()[0].effectivePath(), "<Keyboard>/f1");
  EXPECT_EQ(fresh->FindAction("Look")->bindings()[2].effectivePath(), "<Gamepad>/leftStick/down");
  EXPECT_FALSE(fresh->FindAction("Throttle")->bindings()[0].hasOverrides()) << "existing overrides go first";
  EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), saved);

  // No overrides still writes a record, and loading it clears everything.
  auto empty = InputActionAsset::FromJsonText(kAsset, "empty");
  ASSERT_TRUE(fresh->LoadBindingOverridesFromJson(empty->SaveBindingOverridesAsJson()));
  EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
}

TEST_F(InputActions, MalformedOverrideTextChangesNothing) {
  // Starts from an override, so that "unchanged" (f1) can be told apart from a reset to the
  // asset's own path (i).
  ASSERT_TRUE(A(0, 1).ApplyBindingOverride(0, "<Keyboard>/f1"));
  // The texts fail at different depths: not parseable, a root that is not an object, bindings
  // absent or not an array, an entry without action and id, and an entry that is not an object.
  const char* bad[] = {"",
                       "not json",
                       "[1, 2]",
                       "{}",
                       R"({"bindings": 3})",
                       R"({"bindings": [{"path": "<Keyboard>/a"}]})",
                       R"({"bindings": ["x"]})"};
  for (const char* text : bad) {
    // Cleared for each text, so an error logged for an earlier one cannot satisfy the check.
    log.Clear();
    EXPECT_FALSE(asset->LoadBindingOverridesFromJson(text)) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing was changed")) << text;
    EXPECT_EQ(A(0, 1).bindings()[0].effectivePath(), "<Keyboard>/f1") << text;
  }
}

TEST_F(InputActions, OverrideNamingAnUnknownControlIsRefused) {
  EXPECT_FALSE(A(0, 1).ApplyBindingOverride(0, "<Keyboard>/notAKey"));
  EXPECT_FALSE(A(0, 1).ApplyBindingOverride(0, "<Joystick>/trigger"));
  // StartEngine has one binding, so index 7 is out of range and refused like an unknown control.
  EXPECT_FALSE(A(0, 1).ApplyBindingOverride(7, "<Keyboard>/a"));
  EXPECT_EQ(A(0, 1).bindings()[0].effectivePath(), "<Keyboard>/i");
  log.Clear();
  // Unlike malformed text, a well-formed record with an unknown control still loads: that entry is
  // logged and skipped, and the other one is applied.
  EXPECT_TRUE(asset->LoadBindingOverridesFromJson(
      R"({"bindings": [{"action": "Driving/StartEngine", "id": "start-i", "path": "<Keyboard>/bogus"},
                       {"action": "Driving/Scaled", "id": "sc", "path": "<Keyboard>/y"}]})"));
  EXPECT_TRUE(log.Contains("no such control"));
  EXPECT_EQ(A(0, 1).bindings()[0].effectivePath(), "<Keyboard>/i");
  EXPECT_EQ(A(0, 2).bindings()[0].effectivePath(), "<Keyboard>/y");
}

TEST_F(InputActions, MalformedAssetIsRefusedWithItsFileName) {
  // Refused because the map has no name; the result is null and the given file name appears in the
  // log.
  EXPECT_FALSE(InputActionAsset::FromJsonText(R"({"maps": [{"actions": []}]})", "bad.json"));
  EXPECT_TRUE(log.Contains("bad.json"));
  EXPECT_FALSE(InputActionAsset::FromJsonText("{", "broken.json"));
}

}  // namespace
