/*
 * Writes small template and scene files into a temporary assets folder, builds objects from them,
 * and checks both the resulting tree and the logged text. Templates go through Assets::Template
 * and world.Instantiate, while the scene goes through the build list and LoadSceneNow. PathUser
 * takes its reading inside its own wake callbacks, since a check made after loading could not tell
 * when the reference was filled.
 */
#include "engine/core/ObjectIO.h"

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Assets.h"
#include "support/Harness.h"

using namespace engine;
using core_test::Probe;

namespace {

// Notes whether its reference was already filled when it woke.
class PathUser : public Component {
 public:
  CD_COMPONENT(PathUser, Component)
  Ref<SceneObject> path;
  bool sawPathOnAwake = false, sawPathOnEnable = false;
  // A component woken once with its template copy and again with the scene would show 2 here.
  int wakes = 0;
  // Only the reference can be set from a record; the flags and the counter are results and start
  // at their defaults.
  CD_FIELDS(path)
  void Awake() override {
    ++wakes;
    sawPathOnAwake = static_cast<bool>(path);
  }
  void OnEnable() override { sawPathOnEnable = static_cast<bool>(path); }
};

class TemplateReads : public testing_support::TempAssetsTest {
 protected:
  // The name is the same one Assets::Template takes, with no folder or extension. Writing a name
  // again replaces the file, but a template already loaded may still come from the cache.
  void Template(const std::string& name, const std::string& text) {
    testing_support::WriteFile(assets.File("templates/" + name + ".json"), text);
  }
};

TEST_F(TemplateReads, ATemplateIncludingItselfOrAnAncestorIsLeftOutWithTheFileNamed) {
  Template("Loop", R"({"name": "Loop", "children": [{"name": "Keep"}, {"template": "Loop"}]})");
  Template("Outer", R"({"name": "Outer", "children": [{"template": "Middle"}]})");
  Template("Middle", R"({"name": "Middle", "children": [{"template": "Outer"}, {"name": "Leaf"}]})");

  SceneObject* loop = world.Instantiate(*Assets::Template("Loop"));
  ASSERT_NE(loop, nullptr);
  // "Keep" stays and the inner "Loop" is dropped, so one child is left of the two in the file.
  EXPECT_EQ(loop->childCount(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Loop.json: Loop.GameObject: template \"Loop\""));
  EXPECT_TRUE(log.Contains("Loop.json) includes itself"));

  SceneObject* outer = world.Instantiate(*Assets::Template("Outer"));
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(outer->Find("Middle/Leaf"), nullptr);
  // Outer places Middle, which asks for Outer again. Only that inner placement is dropped, so
  // Middle keeps "Leaf" alone.
  EXPECT_EQ(outer->Find("Middle")->childCount(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Middle.json: Middle.GameObject: template \"Outer\""));
}

TEST_F(TemplateReads, ATemplateThatDoublesAtEveryLevelStopsAtTheObjectCap) {
  // Each level places the next twice: 2^20 objects if nothing stops it.
  for (int level = 0; level < 20; ++level)
    Template("L" + std::to_string(level), "{\"name\": \"L\", \"children\": [{\"template\": \"L" +
                                              std::to_string(level + 1) + "\"}, {\"template\": \"L" +
                                              std::to_string(level + 1) + "\"}]}");
  Template("L20", R"({"name": "Leaf"})");
  // Going over the cap fails the whole call instead of returning a cut-off tree, and the message
  // appears once however many branches were still to be built.
  EXPECT_EQ(world.Instantiate(*Assets::Template("L0")), nullptr);
  EXPECT_EQ(log.Count("more than 65536 objects in one hierarchy"), 1);

  // A wide but honest template is unaffected.
  Template("L15", R"({"name": "Leaf"})");
  // With L15 now a leaf the tree holds 1 + 2 + 4 + ... + 2^15 = 65535 objects, just within the
  // cap. The cache must be emptied first, or an L15 that still has children could be used.
  Assets::ClearCache();
  EXPECT_NE(world.Instantiate(*Assets::Template("L0")), nullptr);
}

TEST_F(TemplateReads, KeysBesideFieldsAreReportedByFileObjectAndKey) {
  Template("Box", R"({"name": "Box", "components": [
      {"type": "Probe", "enabled": true, "fields": {"label": "inner"}, "label": "outer", "speed": 3}]})");
  SceneObject* box = world.Instantiate(*Assets::Template("Box"));
  ASSERT_NE(box, nullptr);
  // When a record has a "fields" block, the value inside it wins over the same key beside it.
  EXPECT_EQ(box->GetComponent<Probe>()->label, "inner");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "templates/Box.json: Box.Probe: key \"label\" sits beside \"fields\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "key \"speed\" sits beside"));
  // "enabled" belongs to the record itself, not to the component's fields, so it may sit beside
  // the block.
  EXPECT_FALSE(log.Contains("key \"enabled\""));
}

TEST_F(TemplateReads, ComponentsAddedToTemplateCopiesWakeWithTheSceneReferencesFilled) {
  Template("Racer", R"({"name": "Racer", "components": [{"type": "Probe", "label": "racer"}]})");
  // A template holding a copy of another, with a component added there and wired inside the template.
  Template("Convoy", R"({"name": "Convoy", "children": [{"name": "Lead"},
      {"template": "Racer", "name": "Tail", "components": [{"type": "PathUser", "path": "Lead"}]}]})");
  // "Route" comes last in the file, so the paths of the objects before it can only be filled once
  // the whole scene is built. "Tail" differs: its "Lead" is found inside the Convoy template.
  testing_support::WriteFile(assets.File("scenes/Race.json"), R"({"objects": [
      {"template": "Racer", "name": "Car", "components": [{"type": "PathUser", "path": "Route"}]},
      {"name": "Garage", "children": [
        {"template": "Racer", "name": "Parked", "components": [{"type": "PathUser", "path": "Route/End"}]}]},
      {"template": "Convoy", "name": "Trucks"},
      {"name": "Route", "children": [{"name": "End"}]}]})");
  world.SetBuildList({"Race"});
  ASSERT_NE(world.LoadSceneNow(0), nullptr);

  // A copy at the top level, one below a plain object, and one nested in another template.
  for (const char* name : {"Car", "Garage/Parked", "Trucks/Tail"}) {
    SCOPED_TRACE(name);
    SceneObject* obj = world.Find(name);
    ASSERT_NE(obj, nullptr);
    auto* user = obj->GetComponent<PathUser>();
    ASSERT_NE(user, nullptr);
    EXPECT_NE(user->path.get(), nullptr);
    EXPECT_EQ(user->wakes, 1);
    EXPECT_TRUE(user->sawPathOnAwake);
    EXPECT_TRUE(user->sawPathOnEnable);
  }
  EXPECT_EQ(world.Find("Car")->GetComponent<PathUser>()->path.get(), world.Find("Route"));
}

}  // namespace

// Lets records name the component by its "type" key.
CD_REGISTER(PathUser)
