// The input manager: its three sources, the command keys and the action callbacks.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "ControlsTestSupport.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputAxes.h"
#include "engine/input/Keyboard.h"
#include "vehicle/Inputs/VEKO_MobileInputs.h"

using controls_test::ControlsTest;
using engine::Input;
using engine::KeyCode;

namespace {

// Records the command events in the order they are raised.
struct EventLog {
  // Each entry is the name given to Listen followed by the event's arguments as integers, for
  // example "look 1" or "gear -1".
  std::vector<std::string> seen;
  // One closure per subscription; std::function hides the differing list types so they can share a
  // vector.
  std::vector<std::function<void()>> undo;
  // L is deduced from the list, but A appears only in the lambda, so it cannot be. Events with
  // arguments need both template arguments spelled out by the caller; without them A is empty.
  template <class L, class... A>
  void Listen(L& list, const std::string& name) {
    // The callback holds a pointer to this log, so a log must not be copied or moved once it
    // listens.
    auto id = list.Subscribe([this, name](A... args) {
      std::string s = name;
      ((s += " " + std::to_string(static_cast<int>(args))), ...);
      seen.push_back(s);
    });
    // The list is captured by reference, which holds because the events passed in are static
    // members and outlive the log.
    undo.push_back([&list, id] { list.Unsubscribe(id); });
  }
  // The event lists live on after the test, so a callback left behind would write into a destroyed
  // vector.
  ~EventLog() {
    for (auto& u : undo) u();
  }
};

}  // namespace

class InputManagerTest : public ControlsTest {
 protected:
  // Some tests call this for its effect alone, so that a manager is there before the first frame
  // is stepped.
  VEKO_InputManager& Manager() { return *VEKO_InputManager::Instance(); }
  // Switches from the action asset to polling. Tests call it before Manager(), so no frame runs on
  // the actions first.
  void Polled() { settings().useNewInputSystem = false; }
};

TEST_F(InputManagerTest, PolledBrakeAxisBrakesOnlyOnItsNegativeHalf) {
  Polled();
  auto axes = std::make_shared<engine::InputAxes>();
  engine::InputAxis brake;
  brake.name = "VEKO_Brake";
  brake.type = engine::InputAxis::Type::JoystickAxis;
  brake.axis = 1;
  // With no dead zone the small stick values reach the manager unaltered and can be compared
  // exactly.
  brake.dead = 0;
  axes->axes.push_back(brake);
  Input::SetAxes(axes);
  VEKO_InputManager& m = Manager();
  // Only the negative half counts, with its sign turned: 0.5 gives 0, -0.4 gives 0.4 and -1 gives
  // the full 1.
  for (auto [stick, expected] : std::vector<std::pair<float, float>>{{0.5f, 0}, {-0.4f, 0.4f}, {-1, 1}}) {
    Input::FeedGamepadAxis(engine::Gamepad::Axis::LeftStickY, stick);
    Frames(1);
    EXPECT_NEAR(m.inputs->brakeInput, expected, 1e-4f) << "stick " << stick;
  }
  // The axes table is global to the input system, so it is taken out again before the next test.
  Input::SetAxes(nullptr);
}

TEST_F(InputManagerTest, PolledKeysRaiseCommandsInKeyOrderAndLookBackEveryFrame) {
  Polled();
  Manager();
  EventLog events;
  events.Listen(VEKO_InputManager::OnStartEngine, "start");
  events.Listen(VEKO_InputManager::OnStopEngine, "stop");
  events.Listen<decltype(VEKO_InputManager::OnLookBackCamera), bool>(VEKO_InputManager::OnLookBackCamera, "look");

  Input::FeedKey(KeyCode::O, true);
  Input::FeedKey(KeyCode::I, true);
  Input::FeedKey(KeyCode::B, true);
  Frames(2);
  Input::FeedKey(KeyCode::B, false);
  Frames(2);
  // Start and stop come once although both keys stay down for four frames, while look-back is
  // raised every frame: twice with 1 while B is held, twice with 0 after its release.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"start", "stop", "look 1", "look 1", "look 0", "look 0"}));
}

TEST_F(InputManagerTest, OverriddenRecordStaysTheManagersAndIsRefilledOnceReleased) {
  Polled();
  VEKO_InputManager& m = Manager();
  auto mine = std::make_shared<VEKO_Inputs>();
  mine->throttleInput = 0.7f;
  m.OverrideInputs(mine);
  Frames(2);
  // Comparing shared pointers checks identity: the manager uses the caller's record itself, not a
  // copy.
  EXPECT_EQ(m.GetInputs(), mine);
  EXPECT_FLOAT_EQ(mine->throttleInput, 0.7f);

  m.DisableOverrideInputs();
  Frames(1);
  // Releasing the override does not bring the old record back. The manager keeps this one and
  // writes device values into it, so a caller still holding the pointer sees its 0.7 replaced.
  EXPECT_EQ(m.GetInputs(), mine);
  EXPECT_FLOAT_EQ(mine->throttleInput, 0);  // no key held: the device value replaced it
}

TEST_F(InputManagerTest, TouchSourceCopiesFiveValuesAndNeverEnablesTheActions) {
  settings().mobileControllerEnabled = true;
  auto& reader = w.world.CreateObject("Mobile").AddComponent<VEKO_MobileInputs>();
  VEKO_InputManager& m = Manager();
  // Clutch and mouse get values no touch control supplies, to show below that the copy leaves them
  // alone.
  m.inputs->clutchInput = 0.3f;
  m.inputs->mouseInput = {2, 3};
  EventLog events;
  events.Listen(VEKO_InputManager::OnChangedCamera, "camera");
  Input::FeedKey(KeyCode::C, true);
  Frames(1);
  // The reader ran this frame too; set its outputs and read them on the next.
  reader.throttleInput = 0.25f;
  reader.brakeInput = 0.5f;
  reader.steerInput = -0.75f;
  reader.ebrakeInput = 1;
  reader.nosInput = 0.125f;
  // Called directly, so no frame comes between in which the reader could recompute the outputs set
  // above.
  m.MobileInputs();
  EXPECT_FLOAT_EQ(m.inputs->throttleInput, 0.25f);
  EXPECT_FLOAT_EQ(m.inputs->brakeInput, 0.5f);
  EXPECT_FLOAT_EQ(m.inputs->steerInput, -0.75f);
  EXPECT_FLOAT_EQ(m.inputs->handbrakeInput, 1);
  EXPECT_FLOAT_EQ(m.inputs->nosInput, 0.125f);
  EXPECT_FLOAT_EQ(m.inputs->clutchInput, 0.3f);
  EXPECT_FLOAT_EQ(m.inputs->mouseInput.x, 2);
  // With touch on, the actions are not even instantiated, which is why the C key held during the
  // frame raised no camera event.
  EXPECT_EQ(m.inputActionsInstance, nullptr);
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(InputManagerTest, ActionsDriveTheRecordUnclampedAndTheirButtonsRaiseCommands) {
  VEKO_InputManager& m = Manager();
  EventLog events;
  events.Listen(VEKO_InputManager::OnChangedCamera, "camera");
  events.Listen<decltype(VEKO_InputManager::OnGearShiftedTo), int>(VEKO_InputManager::OnGearShiftedTo, "gear");
  Frames(1);
  ASSERT_NE(m.inputActionsInstance, nullptr);
  engine::InputAction* throttle = m.inputActionsInstance->map(0)->action(0);
  // A held key reads 1, so the processor makes it 1.3, a value that any clamp in the manager would
  // cut back to 1.
  throttle->SetProcessors("scale(factor=1.3)");

  Input::FeedKey(KeyCode::W, true);
  Input::FeedKey(KeyCode::C, true);
  Input::FeedKey(KeyCode::Minus, true);
  Frames(2);
  EXPECT_NEAR(m.inputs->throttleInput, 1.3f, 1e-4f);  // clamping is the car's job
  // One event per key over two frames, in whatever order the callbacks fire.
  EXPECT_THAT(events.seen, testing::UnorderedElementsAre("camera", "gear -1"));
  throttle->SetProcessors("");
  Input::FeedKey(KeyCode::W, false);
  Input::FeedKey(KeyCode::C, false);
  Input::FeedKey(KeyCode::Minus, false);
  Frames(1);
}

TEST_F(InputManagerTest, CallbacksAreRegisteredOncePerManagerAndLeaveWithIt) {
  auto asset = VEKO_InputActionAsset::Get();
  ASSERT_NE(asset, nullptr);
  engine::InputAction* camera = asset->map(1)->action(1);
  // Measured before the manager exists and compared relatively, since the action may already have
  // other listeners.
  const size_t before = camera->performed.Count();

  VEKO_InputManager& m = Manager();
  Frames(1);
  EXPECT_EQ(camera->performed.Count(), before + 1);
  settings().useNewInputSystem = false;
  Frames(1);
  settings().useNewInputSystem = true;
  Frames(1);
  // Toggling the input system off and on must not register a second time, or each press would
  // raise its command twice.
  EXPECT_EQ(camera->performed.Count(), before + 1);

  // A destroyed manager takes its callbacks along; pressing the key afterwards reaches nothing stale.
  w.world.DestroyImmediate(&m.sceneObject());
  EXPECT_EQ(camera->performed.Count(), before);
  EventLog events;
  events.Listen(VEKO_InputManager::OnChangedCamera, "camera");
  Input::FeedKey(KeyCode::C, true);
  // Steps the input system alone, without the world, so only a leftover callback on the action
  // could raise the event.
  Input::BeginFrame(0.02f);
  EXPECT_TRUE(events.seen.empty());
  Input::FeedKey(KeyCode::C, false);
  Input::BeginFrame(0.02f);
}
