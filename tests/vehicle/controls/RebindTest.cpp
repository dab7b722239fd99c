// Interactive rebinding of single and composite bindings, resets, display refresh and the stored rebinds.
#include <memory>

#include "ControlsTestSupport.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "vehicle/Inputs/VEKO_RebindSaveLoad.h"
#include "vehicle/UI/VEKO_UI_RebindInput.h"
#include "vehicle/UI/VEKO_UI_RebindInputReset.h"

using controls_test::ControlsTest;
using engine::Input;
using engine::KeyCode;

namespace {
// Tests rebinding on two assets. RebindTest parses this text and registers it by name, so entries
// can find a binding through asset name, action and binding id; StoredRebindsTest takes the
// vehicle's own actions and sends their overrides through the key-value store. An override sits
// beside a binding's default path, so a reset only removes it. The bindings of Move are a flat
// list: the composite is at index 0 and up, down, left and right follow at 1 to 4.
const char* kAsset = R"({"maps": [{"name": "Play", "actions": [
  {"name": "Move", "type": "Value", "expectedControlType": "Vector2", "id": "move", "bindings": [
    {"composite": "2DVector", "name": "WASD", "id": "wasd", "parts": [
      {"name": "up", "path": "<Keyboard>/w", "id": "up"}, {"name": "down", "path": "<Keyboard>/s", "id": "down"},
      {"name": "left", "path": "<Keyboard>/a", "id": "left"},
      {"name": "right", "path": "<Keyboard>/d", "id": "right"}]}]},
  {"name": "Fire", "type": "Button", "id": "fire", "bindings": [{"path": "<Keyboard>/space", "id": "fire-key"}]}
]}]})";
}  // namespace

class RebindTest : public ControlsTest {
 protected:
  // The asset is registered by name because entries look it up by that string, and enabled because
  // a rebind is expected to leave its action enabled.
  RebindTest() {
    asset = engine::InputActionAsset::FromJsonText(kAsset, "test");
    engine::Assets::Add<engine::InputActionAsset>("RebindTestActions", asset);
    asset->Enable();
  }
  // Makes an entry with its own binding text but no prompt, so a waiting rebind shows in the
  // binding text. Each call creates new objects; entries share only the asset.
  VEKO_UI_RebindInput& Entry(const std::string& action, const std::string& bindingId) {
    auto& o = w.world.CreateObject("Entry");
    auto& e = o.AddComponent<VEKO_UI_RebindInput>();
    e.m_Action.asset = "RebindTestActions";
    e.m_Action.action = action;
    e.m_BindingId = bindingId;
    e.bindingText(&w.world.CreateObject("BindingText").AddComponent<engine::Text>());
    return e;
  }
  // Press and release each get an input frame, so the next key starts from a released state. The
  // world is not stepped: a rebind has to finish inside the input system.
  void Press(KeyCode k) {
    Input::FeedKey(k, true);
    Input::BeginFrame(0.02f);
    Input::FeedKey(k, false);
    Input::BeginFrame(0.02f);
  }
  // Dereferences without a check, so it relies on the asset having parsed.
  engine::InputAction& Move() { return *asset->FindAction("Move"); }
  std::shared_ptr<engine::InputActionAsset> asset;
};

TEST_F(RebindTest, CompositeButtonAsksForEveryPartInTurn) {
  VEKO_UI_RebindInput& e = Entry("Move", "wasd");
  auto& prompt = w.world.CreateObject("Prompt").AddComponent<engine::Text>();
  e.rebindPrompt(&prompt);
  std::vector<std::string> prompts;
  // Copies the prompt text each time a part starts, which also requires the entry to set the text
  // before raising the event.
  e.startRebindEvent().Add([&](VEKO_UI_RebindInput*, engine::RebindingOperation*) { prompts.push_back(prompt.text); });
  e.StartInteractiveRebind();
  for (KeyCode k : {KeyCode::I, KeyCode::K, KeyCode::J, KeyCode::L}) Press(k);
  ASSERT_EQ(prompts.size(), 4u);
  EXPECT_EQ(prompts[0].rfind("Binding 'up'. Waiting for", 0), 0u) << prompts[0];
  EXPECT_EQ(prompts[3].rfind("Binding 'right'. ", 0), 0u);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Move().bindings()[static_cast<size_t>(i)].hasOverrides()) << i;
  EXPECT_EQ(Move().bindings()[1].overridePath, "<Keyboard>/i");
  // The composite itself has no key, so only its parts may receive overrides.
  EXPECT_FALSE(Move().bindings()[0].hasOverrides());
  EXPECT_EQ(e.ongoingRebind(), nullptr);
  // A rebind that left the action disabled would make the control dead afterwards.
  EXPECT_TRUE(Move().enabled());

  e.ResetToDefault();
  // Resetting the entry of a composite has to clear all its parts, not only index 0.
  for (int i = 0; i <= 4; ++i) EXPECT_FALSE(Move().bindings()[static_cast<size_t>(i)].hasOverrides()) << i;
}

TEST_F(RebindTest, SecondStartCancelsTheWaitingRebindAndBareEntriesShowWaiting) {
  VEKO_UI_RebindInput& e = Entry("Fire", "fire-key");
  int stops = 0;
  e.StartInteractiveRebind();
  EXPECT_EQ(e.bindingText()->text, "<Waiting...>");
  // Added after the first start, so the count covers only what the second start causes: one stop,
  // for the cancelled rebind.
  e.stopRebindEvent().Add([&](VEKO_UI_RebindInput*, engine::RebindingOperation*) { ++stops; });
  auto* first = e.ongoingRebind();
  e.StartInteractiveRebind();
  EXPECT_EQ(stops, 1);
  EXPECT_NE(e.ongoingRebind(), nullptr);
  (void)first;
  // Completes the second rebind; the display then goes from waiting to the new key.
  Press(KeyCode::F);
  EXPECT_EQ(asset->FindAction("Fire")->bindings()[0].overridePath, "<Keyboard>/f");
  EXPECT_EQ(e.bindingText()->text, "F");
}

TEST_F(RebindTest, UnknownBindingIdIsReportedAndChangesNothing) {
  VEKO_UI_RebindInput& e = Entry("Fire", "no-such-binding");
  e.StartInteractiveRebind();
  e.ResetToDefault();
  EXPECT_TRUE(log.Contains("Cannot find binding with ID 'no-such-binding' on 'Fire'"));
  // Without a matching binding no operation may be left waiting, as it would swallow the next key.
  EXPECT_EQ(e.ongoingRebind(), nullptr);
}

TEST_F(RebindTest, ListensForBindingChangesOnlyWhileAnEntryIsOn) {
  // The event is global, so the counts below are relative to whatever already listens.
  const size_t before = engine::InputSystem::onActionChange().Count();
  VEKO_UI_RebindInput& a = Entry("Fire", "fire-key");
  VEKO_UI_RebindInput& b = Entry("Move", "wasd");
  // Two active entries add only one listener: the subscription is shared, not made per entry.
  EXPECT_EQ(engine::InputSystem::onActionChange().Count(), before + 1);
  // Set on the action directly, past the entry, so the text can change only through the shared
  // listener.
  asset->FindAction("Fire")->ApplyBindingOverride(0, "<Keyboard>/g");
  EXPECT_EQ(a.bindingText()->text, "G");
  a.sceneObject().SetActive(false);
  b.sceneObject().SetActive(false);
  // The listener goes with the last active entry and returns with the first one switched on again.
  EXPECT_EQ(engine::InputSystem::onActionChange().Count(), before);
  b.sceneObject().SetActive(true);
  EXPECT_EQ(engine::InputSystem::onActionChange().Count(), before + 1);
}

TEST_F(RebindTest, ResetButtonPutsEveryListedEntryBack) {
  VEKO_UI_RebindInput& fire = Entry("Fire", "fire-key");
  asset->FindAction("Fire")->ApplyBindingOverride(0, "<Keyboard>/g");
  auto& reset = w.world.CreateObject("Reset").AddComponent<VEKO_UI_RebindInputReset>();
  // The empty reference comes first on purpose: the reset has to step over it and still reach the
  // real entry.
  reset.rebindInputs = {engine::Ref<VEKO_UI_RebindInput>(), engine::Ref<VEKO_UI_RebindInput>(&fire)};
  reset.OnClick();
  EXPECT_FALSE(asset->FindAction("Fire")->bindings()[0].hasOverrides());
}

class StoredRebindsTest : public ControlsTest {
 protected:
  // Initialised after the base fixture's constructor has run. It may be null, so the first test
  // asserts on it before calling Throttle().
  std::shared_ptr<engine::InputActionAsset> actions = VEKO_InputActionAsset::Get();
  engine::InputAction& Throttle() { return *actions->map(0)->action(0); }
};

TEST_F(StoredRebindsTest, RebindsSurviveARestartOfTheStore) {
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(Throttle().ApplyBindingOverride(0, "<Keyboard>/y"));
  VEKO_RebindSaveLoad::Save();
  const auto file = engine::KeyValueStore::Shared().FilePath();
  // Clears the override in memory, so that only the stored file can bring it back.
  Throttle().RemoveAllBindingOverrides();

  engine::KeyValueStore::SetSharedPath(file);  // a fresh start reads the same file
  VEKO_RebindSaveLoad::Load();
  EXPECT_EQ(Throttle().bindings()[0].overridePath, "<Keyboard>/y");
}

TEST_F(StoredRebindsTest, EmptyOverridesAreStillWrittenAndClearWhatWasThere) {
  // Saving without overrides still has to write the key; if it were skipped, older stored rebinds
  // would return at the next load.
  VEKO_RebindSaveLoad::Save();
  EXPECT_TRUE(engine::KeyValueStore::Shared().HasKey("rebinds"));
  Throttle().ApplyBindingOverride(0, "<Keyboard>/y");
  // Loading replaces rather than merges, so the override made after saving is gone.
  VEKO_RebindSaveLoad::Load();
  EXPECT_FALSE(Throttle().bindings()[0].hasOverrides());
}

TEST_F(StoredRebindsTest, DamagedStoredTextIsRefusedAndUnknownBindingsAreSkipped) {
  Throttle().ApplyBindingOverride(0, "<Keyboard>/y");
  engine::KeyValueStore::Shared().SetString("rebinds", "{not json");
  VEKO_RebindSaveLoad::Load();
  // Text that fails to parse must leave the current overrides as they were and be reported in the
  // log.
  EXPECT_EQ(Throttle().bindings()[0].overridePath, "<Keyboard>/y");
  EXPECT_TRUE(log.Contains("rebinds"));

  engine::KeyValueStore::Shared().SetString(
      "rebinds", R"({"bindings": [{"action": "Driving/Throttle", "id": "no-such-id", "path": "<Keyboard>/u"}]})");
  VEKO_RebindSaveLoad::Load();
  // Checks every binding of the action, so the path of the unknown id may not land on a neighbour
  // either.
  for (const auto& b : Throttle().bindings()) EXPECT_NE(b.overridePath, "<Keyboard>/u");
}
