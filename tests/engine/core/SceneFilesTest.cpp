/*
 * Writes scene, template and settings files into a temporary assets folder, loads them, and checks
 * the objects, the field values and the log messages that come out. Most scene tests go through
 * LoadScene, which reuses one file name and one build list entry. The copy and round-trip tests
 * start from objects made in code instead, and compare the result with the source. Journal lines
 * show which listener methods an event really called.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Assets.h"
#include "engine/core/ObjectIO.h"
#include "support/Harness.h"

using namespace engine;
using core_test::Holder;
using core_test::Journal;
using core_test::Probe;

namespace {

// Settings are found by type alone: the record is looked for under settings/ with the name of this
// class. The defaults differ from the values in the test file, so a record that was not read would
// show.
class SettingsProbe : public Asset {
 public:
  CD_TYPE(SettingsProbe, Asset)
  int maxSpeed = 100;
  std::string label = "none";
  CD_FIELDS(maxSpeed, label)
};

class Serialization : public testing_support::TempAssetsTest {
 protected:
  void SetUp() override { Journal().clear(); }
  // Replaces the same scene file on each call and loads it as entry 0 of the build list. The
  // result is null when the text cannot be parsed.
  Scene* LoadScene(const std::string& text) {
    testing_support::WriteFile(assets.File("scenes/Test.json"), text);
    world.SetBuildList({"Test"});
    return world.LoadSceneNow(0);
  }
};

// A reference is a path from a root object, with ":Probe" added to mean a component on it. Body is
// listed after the components that refer to it, so references must wait until the whole tree
// exists. The first listener has no argument and receives the event's value; the second always
// passes its own.
const char* kCar = R"({"objects": [
  {"name": "Car", "tag": "Player", "layer": 2, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [
     {"type": "Holder", "speed": 12.5, "gears": 6, "flag": true, "title": "车", "mode": "Fast",
      "offset": [0, 1, 0], "turn": [0, 0, 0, 1], "tint": "#FF8000", "curve": [[0, 0], [1, 10]],
      "group": {"count": 2, "values": [1.5, 2.5]}, "target": "Car/Body", "probe": "Car/Body:Probe",
      "changed": [{"target": "Car/Body:Probe", "method": "Add"},
                  {"target": "Car/Body:Probe", "method": "Say", "argument": "hi"}]}],
   "children": [{"name": "Body", "components": [{"type": "Probe", "label": "body"}]}]}
]})";

TEST_F(Serialization, SceneFileReadsEveryFieldKindAndWiresEvents) {
  ASSERT_NE(LoadScene(kCar), nullptr);
  SceneObject* car = world.Find("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_EQ(car->layer(), 2);
  EXPECT_TRUE(car->transform().position() == Vector3(1, 2, 3));
  Holder* h = car->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->speed, 12.5f);
  EXPECT_EQ(h->gears, 6);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->title, "车");
  EXPECT_EQ(h->mode, Holder::Mode::Fast);
  // The green part of #FF8000 is hex 80, which is 128 of 255, or about 0.502.
  EXPECT_NEAR(h->tint.g, 128.0f / 255.0f, 1e-3);
  EXPECT_NEAR(h->curve.Evaluate(1), 10, 1e-4);
  EXPECT_EQ(h->group.values.size(), 2u);
  EXPECT_EQ(h->target.get(), car->Find("Body"));
  ASSERT_TRUE(h->probe);
  EXPECT_EQ(h->probe->label, "body");
  EXPECT_EQ(h->changed.listenerCount(), 2);
  // Listeners run in file order: Add receives the 7, then Say passes its stored "hi" and ignores
  // the value. That makes Say the last line of the journal and Add the one before it.
  h->changed.Invoke(7);
  EXPECT_EQ(Journal().back(), "body.Say:hi");
  EXPECT_EQ(Journal()[Journal().size() - 2], "body.Add:7");
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(Serialization, BadInputIsReportedWithFileObjectAndFieldAndTheRestLoads) {
  // One record holds a bad value of several kinds, with a good component and a good object after
  // it, to show that each problem is reported on its own and reading goes on.
  ASSERT_NE(LoadScene(R"({"objects": [
    {"name": "A", "components": [
       {"type": "NoSuchType"},
       {"type": "Holder", "speed": "fast", "gears": 2.5, "target": "A/Missing", "mode": "Warp",
        "changed": [{"target": "A:Probe", "method": "Explode"}]},
       {"type": "Probe", "label": "still here"}]},
    {"name": "B"}
  ]})"),
            nullptr);
  EXPECT_TRUE(log.Contains("Test.json: A: unknown component type \"NoSuchType\""));
  EXPECT_TRUE(log.Contains("Test.json: A.Holder.speed: expected a number"));
  // A number with a fraction is refused for an int field, not rounded.
  EXPECT_TRUE(log.Contains("A.Holder.gears: expected a whole number"));
  EXPECT_TRUE(log.Contains("A.Holder.target: reference \"A/Missing\" resolves to nothing"));
  EXPECT_TRUE(log.Contains("A.Holder.mode: unknown value \"Warp\""));
  EXPECT_TRUE(log.Contains("listener method \"Explode\" does not exist"));
  Holder* h = world.Find("A")->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->speed, 1.0f) << "a field of the wrong type keeps its default";
  EXPECT_EQ(world.Find("A")->GetComponent<Probe>()->label, "still here");
  EXPECT_NE(world.Find("B"), nullptr);
}

// Has a field with the same name as the record key that selects the component type.
class Typed : public Component {
 public:
  CD_COMPONENT(Typed, Component)
  int type = 3;
  CD_FIELDS(type)
};

TEST_F(Serialization, AFieldNamedTypeIsNotReadFromTheRecordKey) {
  ASSERT_NE(LoadScene(R"({"objects": [{"name": "A", "components": [
      {"type": "Typed"}, {"type": "Typed", "fields": {"type": 7}}]}]})"),
            nullptr);
  auto t = world.Find("A")->GetComponents<Typed>();
  ASSERT_EQ(t.size(), 2u);
  // The first record has only the key "type": "Typed", which must not be tried as a number for the
  // field, so the default 3 stays. Inside "fields" the name is free, and 7 is read.
  EXPECT_EQ(t[0]->type, 3);
  EXPECT_EQ(t[1]->type, 7);
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(Serialization, FieldsMayNestAndMasksTakeLayerNames) {
  ASSERT_NE(LoadScene(R"({"objects": [{"name": "A", "components": [
      {"type": "Holder", "fields": {"speed": 4, "mask": ["Default", "Ignore Raycast"]}},
      {"type": "Holder", "mask": ["Nowhere"]}]}]})"),
            nullptr);
  auto holders = world.Find("A")->GetComponents<Holder>();
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_FLOAT_EQ(holders[0]->speed, 4);
  // Default is layer 0 and Ignore Raycast is layer 2, so the bits are 1 + 4 = 5.
  EXPECT_EQ(holders[0]->mask.value, 0b101u);
  EXPECT_EQ(holders[1]->mask.value, 0xFFFFFFFFu) << "an unknown layer keeps the default";
  EXPECT_TRUE(log.Contains("unknown layer \"Nowhere\""));
}

TEST_F(Serialization, SyntaxErrorNamesTheFileAndLoadsNothing) {
  // The text stops in the middle of a record. The check below makes sure that no half-built object
  // is left in the world.
  EXPECT_EQ(LoadScene("{\"objects\": [ {\"name\": "), nullptr);
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_TRUE(log.Contains("Test.json: not valid JSON"));
}

TEST_F(Serialization, TemplatesInstantiateWithInnerReferences) {
  // Paths in a template start at its own root: "Engine" is a child of Hatch, and "." is Hatch
  // itself.
  testing_support::WriteFile(assets.File("templates/cars/Hatch.json"), R"({
    "name": "Hatch", "components": [{"type": "Holder", "probe": "Engine:Probe", "target": "."}],
    "children": [{"name": "Engine", "components": [{"type": "Probe", "label": "engine"}]}]})");
  auto tmpl = Assets::Template("cars/Hatch");
  ASSERT_TRUE(tmpl);
  // Two copies of one template, because references filled once and shared would make the second
  // copy point into the first.
  SceneObject* a = world.Instantiate(*tmpl, {5, 0, 0}, Quaternion::identity());
  SceneObject* b = world.Instantiate(*tmpl, {-5, 0, 0}, Quaternion::identity());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetComponent<Holder>()->probe.get(), a->Find("Engine")->GetComponent<Probe>());
  EXPECT_EQ(b->GetComponent<Holder>()->target.get(), b);
  EXPECT_NEAR(b->transform().position().x, -5, 1e-6);

  // Layouts kept in a folder of their own load by that folder's name.
  testing_support::WriteFile(assets.File("ui/Panel.json"), R"({"name": "Panel"})");
  auto panel = Assets::Template("ui/Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->root["name"], "Panel");

  // A scene may place a template and override its fields.
  ASSERT_NE(LoadScene(R"({"objects": [{"template": "cars/Hatch", "name": "Mine", "position": [0, 1, 0],
     "components": [{"type": "Holder", "speed": 99}]}]})"),
            nullptr);
  SceneObject* mine = world.Find("Mine");
  ASSERT_NE(mine, nullptr);
  // The Holder in the scene record is matched to the one the template already has, so its speed
  // changes and no second Holder appears. Fields the record leaves out, such as probe, keep what
  // the template gave them.
  EXPECT_EQ(mine->GetComponents<Holder>().size(), 1u);
  EXPECT_FLOAT_EQ(mine->GetComponent<Holder>()->speed, 99);
  EXPECT_EQ(mine->GetComponent<Holder>()->probe.get(), mine->Find("Engine")->GetComponent<Probe>());
}

TEST_F(Serialization, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
  SceneObject& outside = world.CreateObject("outside");
  SceneObject& car = world.CreateObject("car");
  SceneObject& engineObj = car.CreateChild("engine");
  SceneObject& twin = car.CreateChild("engine");  // same name as a sibling: copies must not mix them up
  Probe& p = twin.AddComponent<Probe>();
  p.label = "twin";
  Holder& h = car.AddComponent<Holder>();
  // This reference points inside the tree being copied, so the copy must get its own twin. The
  // next one points outside, so the copy must share it.
  h.probe.Reset(&p);
  h.target.Reset(&outside);
  h.speed = 42;
  h.runtimeOnly = 7;
  (void)engineObj;
  SceneObject* copy = world.Instantiate(car);
  ASSERT_NE(copy, nullptr);
  Holder* ch = copy->GetComponent<Holder>();
  EXPECT_EQ(copy->name(), "car(Clone)");
  EXPECT_FLOAT_EQ(ch->speed, 42);
  EXPECT_EQ(ch->runtimeOnly, 0) << "run-time fields start at their defaults";
  EXPECT_EQ(ch->target.get(), &outside);
  ASSERT_TRUE(ch->probe);
  EXPECT_NE(ch->probe.get(), &p);
  // Both children are called "engine", and a search by name could return child 0. The copy has to
  // match by place in the tree, which is child 1.
  EXPECT_EQ(ch->probe->owner(), copy->child(1));
}

TEST_F(Serialization, SettingsRecordsAreLookedForAgainWhileMissing) {
  // A missing record gives null and the miss is not remembered, so a file written later is found
  // by the next call. Once loaded, the same object is returned again.
  EXPECT_EQ(Assets::Settings<SettingsProbe>(), nullptr);
  testing_support::WriteFile(assets.File("settings/SettingsProbe.json"), R"({"maxSpeed": 240, "label": "x"})");
  auto s = Assets::Settings<SettingsProbe>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->maxSpeed, 240);
  EXPECT_EQ(Assets::Settings<SettingsProbe>(), s) << "loaded once";
}

TEST_F(Serialization, AssetNamesCannotLeaveTheAssetsFolder) {
  // A name that climbs out with ".." is refused with a message and gives null.
  EXPECT_EQ(Assets::Template("../../etc/passwd"), nullptr);
  EXPECT_TRUE(log.Contains("is not a relative name"));
}

TEST_F(Serialization, WriteThenReadRoundTrips) {
  SceneObject& car = world.CreateObject("car");
  Holder& h = car.AddComponent<Holder>();
  h.speed = 3.25f;
  h.mode = Holder::Mode::Slow;
  // A straight line from (0, 1) to (2, 3), so its value at 1 is 2, as checked after reading back.
  h.curve = AnimationCurve::Linear(0, 1, 2, 3);
  h.group.values = {4, 5};
  h.turn = Quaternion::Euler(10, 20, 30);
  SerialContext w;
  Json rec = ObjectIO::Write(car, w);
  // Enums are written by name, so the record does not depend on their numbers.
  EXPECT_EQ(rec["components"][0]["mode"], "Slow");
  // Reading gets a fresh context, so whatever comes back has to come from the record and not from
  // state kept while writing.
  SerialContext r;
  auto back = ObjectIO::Read(rec, r);
  Holder* b = back->GetComponent<Holder>();
  EXPECT_FLOAT_EQ(b->speed, 3.25f);
  EXPECT_EQ(b->mode, Holder::Mode::Slow);
  EXPECT_NEAR(b->curve.Evaluate(1), 2, 1e-4);
  EXPECT_EQ(b->group.values, (std::vector<float>{4, 5}));
  EXPECT_TRUE(b->turn == h.turn);
}

}  // namespace

// Both types live in the unnamed namespace above, so they have to be registered in this same file.
CD_REGISTER(SettingsProbe)
CD_REGISTER(Typed)
