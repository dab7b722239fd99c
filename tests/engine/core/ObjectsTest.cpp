/*
 * Builds small object trees in a test world, changes them, and checks what activity, handles,
 * lookups and transforms answer afterwards. Callback order is read from the journal that the
 * probes write to, and effects that wait for the end of a frame are seen by running frames between
 * the change and the check. The last tests use Event alone, without a world.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "support/Harness.h"

using namespace engine;
using core_test::Journal;
using core_test::Probe;

namespace {

class Objects : public testing_support::WorldTest {
 protected:
  // The journal is one list for the whole process, so lines from an earlier test would otherwise
  // spoil the comparisons with its contents.
  void SetUp() override { Journal().clear(); }
};

TEST_F(Objects, ActiveInHierarchyNeedsEveryAncestor) {
  SceneObject& root = world.CreateObject("root");
  SceneObject& mid = root.CreateChild("mid");
  SceneObject& leaf = mid.CreateChild("leaf");
  EXPECT_TRUE(leaf.activeInHierarchy());
  mid.SetActive(false);
  EXPECT_TRUE(leaf.activeSelf());
  EXPECT_FALSE(leaf.activeInHierarchy());
  mid.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());

  // The answer is kept between asks: every way an ancestor's state changes must reach it.
  SceneObject& off = world.CreateObject("off");
  off.SetActive(false);
  leaf.SetParent(&off);
  EXPECT_FALSE(leaf.activeInHierarchy());
  leaf.SetParent(&mid);
  EXPECT_TRUE(leaf.activeInHierarchy());
  // Staging on an ancestor makes everything below it count as inactive without touching any
  // object's own flag.
  root.SetStaging(true);
  EXPECT_FALSE(leaf.activeInHierarchy());
  root.SetStaging(false);
  EXPECT_TRUE(leaf.activeInHierarchy());
  mid.SetParent(&off);
  EXPECT_FALSE(leaf.activeInHierarchy());
  // Without a parent, mid answers from its own flag alone, so leaf no longer depends on "off".
  mid.SetParent(nullptr);
  EXPECT_TRUE(leaf.activeInHierarchy());

  // Switched off at two levels: each level's own flag still counts once the other comes back on.
  SceneObject& tip = leaf.CreateChild("tip");
  leaf.SetActive(false);
  mid.SetActive(false);
  // Leaf's own flag is on again here, but mid still blocks tip. The second half swaps the roles:
  // mid comes on while leaf stays off.
  leaf.SetActive(true);
  EXPECT_FALSE(tip.activeInHierarchy());
  leaf.SetActive(false);
  mid.SetActive(true);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(tip.activeInHierarchy());
  leaf.SetActive(true);
  EXPECT_TRUE(tip.activeInHierarchy());
  // Made under an inactive parent, then carried out of it.
  SceneObject& born = off.CreateChild("born").CreateChild("inner");
  EXPECT_FALSE(born.activeInHierarchy());
  // The move is made one level above born, so a kept answer must be refreshed below the object
  // that moved, not only on it.
  born.parent()->SetParent(nullptr);
  EXPECT_TRUE(born.activeInHierarchy());
}

TEST_F(Objects, RefEmptiesOnDestroyButObjectAnswersUntilFrameEnd) {
  SceneObject& obj = world.CreateObject("car");
  Probe& p = obj.AddComponent<Probe>();
  Ref<Probe> ref(&p);
  Ref<SceneObject> objRef(&obj);
  // Destroys its victim from inside Update, then reads it through the raw pointer in the same
  // frame, which is only allowed because the object is not freed until the frame ends.
  struct Killer : Component {
    CD_COMPONENT(Killer, Component)
    SceneObject* victim = nullptr;
    bool sawAlive = false;
    void Update() override {
      if (!victim) return;
      world().Destroy(victim);
      sawAlive = victim->name() == "car";  // still answers within the frame
      // Later frames must not follow this pointer, as the object is gone by then.
      victim = nullptr;
    }
  };
  Killer& k = world.CreateObject("k").AddComponent<Killer>();
  k.victim = &obj;
  Frames(1);
  EXPECT_TRUE(k.sawAlive);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_TRUE(ref.wasDestroyed());
  EXPECT_EQ(world.Find("car"), nullptr);
  EXPECT_EQ(Journal().back(), "p.OnDestroy");
}

TEST_F(Objects, HandlesToFreedObjectsStayEmptyWhileNewObjectsTakeTheirPlace) {
  // Life records are reused once no handle holds them: a handle kept past its object's end must never read
  // one of the objects made afterwards.
  std::vector<Ref<Probe>> old;
  for (int i = 0; i < 300; ++i) old.emplace_back(&world.CreateObject("old").AddComponent<Probe>());
  std::vector<SceneObject*> doomed;
  // The owners are collected as plain pointers first, because the handles themselves turn empty
  // once their objects are destroyed.
  for (auto& r : old) doomed.push_back(r->owner());
  for (SceneObject* o : doomed) world.Destroy(o);
  Frames(1);
  std::vector<Ref<Probe>> fresh;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 300; ++i) fresh.emplace_back(&world.CreateObject("new").AddComponent<Probe>());
    Frames(1);
    for (auto& r : old) {
      ASSERT_FALSE(r);
      ASSERT_TRUE(r.wasDestroyed());
    }
    for (auto& r : fresh) ASSERT_TRUE(r && r->owner()->name() == "new");
    // Half of the new ones go, and their records come free for the next round.
    for (size_t i = 0; i < fresh.size(); i += 2)
      if (fresh[i]) world.Destroy(fresh[i]->owner());
    // Finishes the frame so the destroyed objects have ended before their handles are dropped.
    Frames(1);
    // Dropping the empty handles is what lets their records be reused, while "old" holds on to its
    // 300 throughout. The list goes from 300 to 150, then 450 to 225, then 525 to 262.
    std::erase_if(fresh, [](const Ref<Probe>& r) { return !r; });
  }
  EXPECT_EQ(world.Find("old"), nullptr);
}

TEST_F(Objects, DelayedDestroyWaitsScaledSeconds) {
  SceneObject& obj = world.CreateObject("temp");
  Ref<SceneObject> ref(&obj);
  world.Destroy(&obj, 1.0f);
  Frames(40);  // 0.8 s
  EXPECT_TRUE(ref);
  // 55 frames of 0.02 s make 1.1 s, which is past the delay of 1 s.
  Frames(15);
  EXPECT_FALSE(ref);
}

TEST_F(Objects, DestroyImmediateRunsCallbacksAtOnce) {
  SceneObject& obj = world.CreateObject("x");
  obj.AddComponent<Probe>().label = "x";
  Frames(1);
  // The frame above lets the probe wake and start. Clearing those lines leaves only what the
  // immediate destroy writes, and no frame runs before the check.
  Journal().clear();
  world.DestroyImmediate(&obj);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"x.OnDisable", "x.OnDestroy"}));
}

TEST_F(Objects, LookupsSearchPreOrderAndMatchDerivedTypes) {
  SceneObject& root = world.CreateObject("root");
  SceneObject& a = root.CreateChild("a");
  SceneObject& a1 = a.CreateChild("a1");
  SceneObject& b = root.CreateChild("b");
  // The probes are added in the order a1, b, root, a, so the expected result can only come from
  // the shape of the tree and not from creation order.
  a1.AddComponent<Probe>().label = "a1";
  b.AddComponent<core_test::DerivedProbe>().label = "b";
  root.AddComponent<Probe>().label = "root";
  a.AddComponent<Probe>().label = "a";

  std::vector<std::string> order;
  for (Probe* p : root.GetComponentsInChildren<Probe>()) order.push_back(p->label);
  EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b"}));

  b.SetActive(false);
  // Switching b off leaves root, a and a1. Passing true counts b again, which gives 4.
  EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 3u);
  EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 4u);
  // The upward search begins at the object itself, so a1 finds its own probe before that of a.
  EXPECT_EQ(a1.GetComponentInParent<Probe>()->label, "a1");
  EXPECT_EQ(b.GetComponentInParent<Probe>()->label, "root") << "inactive objects are skipped by default";
  EXPECT_EQ(b.GetComponentInParent<Probe>(true)->label, "b");
  EXPECT_NE(b.GetComponent<core_test::DerivedProbe>(), nullptr);
  EXPECT_EQ(a.GetComponent<core_test::DerivedProbe>(), nullptr);
  // Asking for the base type returns the derived object itself.
  EXPECT_EQ(typeid(*b.GetComponent<Probe>()), typeid(core_test::DerivedProbe)) << "exact-type test";
  // The only DerivedProbe sits on b, which is inactive, so the plain search over the world finds
  // nothing.
  EXPECT_EQ(world.FindObjectOfType<core_test::DerivedProbe>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<core_test::DerivedProbe>(true), nullptr);
  EXPECT_EQ(root.Find("a/a1"), &a1);
}

TEST_F(Objects, ReparentingKeepsWorldPoseWhenAsked) {
  SceneObject& parent = world.CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  SceneObject& child = world.CreateObject("child");
  child.transform().SetPosition({1, 2, 3});
  // True keeps the world pose: the local values are worked out anew so that the child does not
  // move.
  child.SetParent(&parent, true);
  EXPECT_TRUE(child.transform().position() == Vector3(1, 2, 3));
  child.SetParent(nullptr, true);
  // False keeps the local numbers instead, so (1, 2, 3) is now read in the parent's turned space.
  // Local z of 3 points along world x, giving 10 + 3 = 13.
  child.SetParent(&parent, false);
  EXPECT_TRUE(child.transform().localPosition() == Vector3(1, 2, 3));
  // +90 degrees about y turns local +z into world +x.
  EXPECT_NEAR(child.transform().position().x, 13, 1e-4);
  EXPECT_NEAR(child.transform().forward().x, 1, 1e-5);
}

TEST_F(Objects, ParentMoveChangesChildChangeCount) {
  SceneObject& parent = world.CreateObject("p");
  SceneObject& child = parent.CreateChild("c");
  uint64_t before = child.transform().changeCount();
  parent.transform().SetPosition({0, 5, 0});
  // Only the parent was moved, so code that compares the child's count to spot a new pose must see
  // it rise too.
  EXPECT_GT(child.transform().changeCount(), before);
  EXPECT_NEAR(child.transform().position().y, 5, 1e-6);
}

TEST_F(Objects, LayersAreCheckedAndNamed) {
  SceneObject& o = world.CreateObject("o");
  // A layer out of range is refused with a message, and the object stays on layer 0.
  o.SetLayer(40);
  EXPECT_EQ(o.layer(), 0);
  EXPECT_TRUE(log.Contains("outside 0..31"));
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_TRUE(Layers::Define(9, "Cars"));
  // Layer 2 already carries a built-in name and cannot be given another.
  EXPECT_FALSE(Layers::Define(2, "Mine"));
  // One bit for each layer: bit 9 for Cars and bit 0 for Default, 512 + 1 = 513.
  EXPECT_EQ(LayerMask::GetMask({"Cars", "Default"}).value, (1u << 9) | 1u);
  // Layer names are shared by the whole process, so "Cars" would otherwise still be defined for
  // later tests.
  Layers::ResetToDefaults();
}

TEST_F(Objects, TagsFindActiveObjectsOnly) {
  SceneObject& a = world.CreateObject("a");
  a.SetTag("Player");
  SceneObject& b = world.CreateObject("b");
  b.SetTag("Player");
  b.SetActive(false);
  EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(world.FindWithTag("Player"), &a);
}

TEST(EventHelper, SnapshotRaiseDuplicatesAndRemoval) {
  Event<int> ev;
  std::vector<std::string> calls;
  struct Target {
    std::vector<std::string>* calls;
    void On(int v) { calls->push_back("t" + std::to_string(v)); }
  } t{&calls};
  ev.Add(&t, &Target::On);
  ev.Add(&t, &Target::On);  // twice: called twice
  // Declared before Add because the handler captures it by reference and needs the id that Add
  // returns.
  HandlerId self = 0;
  self = ev.Add([&](int v) {
    calls.push_back("once" + std::to_string(v));
    ev.Remove(self);                                                      // unsubscribe while raised
    ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });  // not in this round
  });
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"t1", "t1", "once1"}));
  calls.clear();
  // Takes off one of the two equal subscriptions, so the next raise calls the target once.
  ev.Remove(&t, &Target::On);
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"t2", "late2"}));
  // What remains is one subscription of the target and the late handler.
  EXPECT_EQ(ev.Count(), 2u);
}

TEST(EventHelper, HandlerRemovedDuringRaiseIsSkipped) {
  Event<> ev;
  int second = 0;
  HandlerId b = 0;
  // The id is still 0 when this handler is added. The capture by reference lets it see the real
  // one by the time the event is raised.
  ev.Add([&] { ev.Remove(b); });
  b = ev.Add([&] { ++second; });
  // Handlers added during a raise wait for the next one, but a removal takes effect at once, even
  // for a handler whose turn was still to come.
  ev.Raise();
  EXPECT_EQ(second, 0) << "a handler removed mid-raise may belong to an object that is gone";
}

}  // namespace
