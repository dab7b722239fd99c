// Type tests and typed lookups: derived types match, siblings and bases do not, types without their own
// type macros and interfaces still answer, and the exact-type test tells a type from its subtypes.
#include <gtest/gtest.h>

#include "Probe.h"
#include "support/Harness.h"

using namespace engine;
using core_test::DerivedProbe;
using core_test::Probe;

namespace {

// Not a Component: a test or cast to it has to go sideways from the component to another base of
// the same object.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
};

// Derives from a probe without the type macros of its own.
class PlainProbe : public Probe {};

// The macro names DerivedProbe alone as the base, so the Greeter side is known through C++
// inheritance and not through the declared type chain.
class GreetingProbe : public DerivedProbe, public Greeter {
 public:
  CD_COMPONENT(GreetingProbe, DerivedProbe)
  std::string Greet() const override { return "hi " + label; }
};

class SiblingProbe : public Probe {
 public:
  CD_COMPONENT(SiblingProbe, Probe)
};

class ComponentTypes : public testing_support::WorldTest {};

// The components are held as Component references, so the answers must come from the object's
// runtime type and not from the static type at the call.
TEST_F(ComponentTypes, KindTestsMatchTheTypeAndItsSubtypesOnly) {
  SceneObject& o = world.CreateObject("o");
  Component& probe = o.AddComponent<Probe>();
  Component& derived = o.AddComponent<DerivedProbe>();
  Component& greeting = o.AddComponent<GreetingProbe>();
  Component& plain = o.AddComponent<PlainProbe>();
  Component& sibling = o.AddComponent<SiblingProbe>();
  // One row per component, one flag per type asked about. The flags put sibling before plain,
  // although the components are added the other way round.
  struct Case {
    Component* c;
    bool probe, derived, greeting, sibling, plain, greeter;
  };
  // Read the greeting row as true for Probe, DerivedProbe, GreetingProbe and Greeter, false for
  // SiblingProbe and PlainProbe. The transform row is false throughout, being a component that is
  // no probe.
  const Case cases[] = {
      {&probe, true, false, false, false, false, false},  {&derived, true, true, false, false, false, false},
      {&greeting, true, true, true, false, false, true},  {&plain, true, false, false, false, true, false},
      {&sibling, true, false, false, true, false, false}, {&o.transform(), false, false, false, false, false, false},
  };
  for (const Case& k : cases) {
    // typeid of the dereferenced pointer gives the dynamic type, so a failure names the row's real
    // class and not Component.
    SCOPED_TRACE(typeid(*k.c).name());
    EXPECT_TRUE(k.c->IsKindOf<Component>());
    EXPECT_EQ(k.c->IsKindOf<Probe>(), k.probe);
    EXPECT_EQ(k.c->IsKindOf<DerivedProbe>(), k.derived);
    EXPECT_EQ(k.c->IsKindOf<GreetingProbe>(), k.greeting);
    EXPECT_EQ(k.c->IsKindOf<SiblingProbe>(), k.sibling);
    EXPECT_EQ(k.c->IsKindOf<PlainProbe>(), k.plain);
    EXPECT_EQ(k.c->IsKindOf<Greeter>(), k.greeter);
    EXPECT_EQ(k.c->IsKindOf<Transform>(), k.c == &o.transform());
  }
  // The interface sits at an offset inside the object: the cast must land on it.
  Greeter* g = greeting.CastTo<Greeter>();
  ASSERT_NE(g, nullptr);
  // Greet is virtual and reads the label, which keeps its default "p" here; a pointer left at the
  // start of the object would go through the wrong part of it.
  EXPECT_EQ(g->Greet(), "hi p");
  // The free functions take a null pointer and answer null or false, so callers need no check of
  // their own.
  EXPECT_EQ(CastTo<Probe>(nullptr), nullptr);
  EXPECT_FALSE(IsKindOf<Probe>(nullptr));
}

TEST_F(ComponentTypes, ExactTypeTestTellsATypeFromItsSubtypes) {
  SceneObject& o = world.CreateObject("o");
  Probe& probe = o.AddComponent<Probe>();
  DerivedProbe& derived = o.AddComponent<DerivedProbe>();
  PlainProbe& plain = o.AddComponent<PlainProbe>();
  EXPECT_TRUE(probe.IsExactly<Probe>());
  EXPECT_FALSE(derived.IsExactly<Probe>());
  EXPECT_TRUE(derived.IsExactly<DerivedProbe>());
  // PlainProbe inherits the macros' work from Probe, so a test resting on that alone would take it
  // for a Probe. It has to be told apart all the same.
  EXPECT_FALSE(plain.IsExactly<Probe>());
  EXPECT_TRUE(plain.IsExactly<PlainProbe>());
  EXPECT_TRUE(o.IsExactly<SceneObject>());
}

// The sibling probe sits on the root, the plain and the greeting probe on the child in that order.
// Searches downward visit the root's own components first, then the child's in the order they were
// added.
TEST_F(ComponentTypes, LookupsFindSubtypesInOrderAndSkipDestroyed) {
  SceneObject& root = world.CreateObject("root");
  SceneObject& child = root.CreateChild("child");
  root.AddComponent<SiblingProbe>().label = "sibling";
  child.AddComponent<PlainProbe>().label = "plain";
  child.AddComponent<GreetingProbe>().label = "greeting";
  EXPECT_EQ(root.GetComponent<Probe>()->label, "sibling");
  // GetComponent stays on its own object, so the greeting probe on the child does not count here;
  // the search through children on the next line finds it.
  EXPECT_EQ(root.GetComponent<DerivedProbe>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<DerivedProbe>()->label, "greeting");
  EXPECT_EQ(root.GetComponentInChildren<Greeter>()->Greet(), "hi greeting");
  EXPECT_EQ(child.GetComponentInParent<SiblingProbe>()->label, "sibling");
  std::vector<std::string> labels;
  for (Probe* p : root.GetComponentsInChildren<Probe>()) labels.push_back(p->label);
  EXPECT_EQ(labels, (std::vector<std::string>{"sibling", "plain", "greeting"}));
  // One and not two: GreetingProbe shares the Probe base with PlainProbe but is no subtype of it.
  EXPECT_EQ(child.GetComponents<PlainProbe>().size(), 1u);
  EXPECT_EQ(world.FindObjectOfType<GreetingProbe>()->label, "greeting");

  // No frame runs between this and the lookups, so they must skip the component from the moment
  // Destroy is called, not from its deletion.
  world.Destroy(child.GetComponent<PlainProbe>());
  EXPECT_EQ(child.GetComponent<Probe>()->label, "greeting") << "a destroyed component no longer answers";
  EXPECT_EQ(child.GetComponent<PlainProbe>(), nullptr);
}

}  // namespace
