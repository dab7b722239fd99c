/*
 * Pins down when a World calls into its components and systems: activation, start, the update
 * phases, sleeping, destruction, routines, timed invokes and scene loads. Test components append a
 * line to the shared Journal, or to lists and counters of their own, and the tests advance the
 * world by frames and compare the exact sequence. Lines carry the label a component has at the
 * time of the call, so labels are set before the frames that matter. The Journal outlives a test,
 * and so does the asset root, which the scene tests put back when they finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Probe.h"
#include "support/Harness.h"

using namespace engine;
using core_test::Journal;
using core_test::Probe;

namespace {

class Lifecycle : public testing_support::WorldTest {
 protected:
  // The Journal is shared between tests, so lines from an earlier one would break the exact
  // comparisons.
  void SetUp() override { Journal().clear(); }
};

TEST_F(Lifecycle, CreationOrderAwakeEnableStartUpdate) {
  SceneObject& o = world.CreateObject("o");
  o.AddComponent<Probe>().label = "a";  // Awake and OnEnable run while the label is still the default
  Probe& b = o.AddComponent<Probe>();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Awake", "p.OnEnable"}));
  Journal().clear();
  b.label = "b";
  Frames(1);
  // The Starts come first as a group, so a component's first Update can count on its neighbours
  // having started.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

// Components that override one phase each: the loop drops them from the other phases' lists after the
// first call, and switching one off and on again keeps the phase it does override.
class LateOnly : public Component {
 public:
  CD_COMPONENT(LateOnly, Component)
  std::string label;
  void LateUpdate() override { Journal().push_back(label + ".Late"); }
};
class UpdateOnly : public Component {
 public:
  CD_COMPONENT(UpdateOnly, Component)
  std::string label;
  void Update() override { Journal().push_back(label + ".Update"); }
};

TEST_F(Lifecycle, EachPhaseCallsOnlyItsOverridesInOrderThroughSwitchingOffAndOn) {
  SceneObject& o = world.CreateObject("o");
  // The two kinds are added alternately, so the expected frame a, c, b, d shows the loop going
  // phase by phase and not component by component.
  auto& a = o.AddComponent<UpdateOnly>();
  a.label = "a";
  auto& b = o.AddComponent<LateOnly>();
  b.label = "b";
  auto& c = o.AddComponent<UpdateOnly>();
  c.label = "c";
  auto& d = o.AddComponent<LateOnly>();
  d.label = "d";
  Probe& p = o.AddComponent<Probe>();
  const std::vector<std::string> frame{"a.Update", "c.Update", "b.Late", "d.Late"};
  Frames(3);  // the first frame also learns which phases do nothing
  Journal().clear();
  Frames(1);
  EXPECT_EQ(Journal(), frame);
  a.SetEnabled(false);
  b.SetEnabled(false);
  Journal().clear();
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Update", "d.Late"}));
  a.SetEnabled(true);
  b.SetEnabled(true);
  Journal().clear();
  Frames(1);  // back at the end of their lists
  // Switching on again appends to the phase's list: a now follows c, and b follows d, although
  // both were added first.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Update", "a.Update", "d.Late", "b.Late"}));
  // The probe adds no line in these later frames, so its counters stand in for it: 3 + 1 + 1 + 1 =
  // 6 frames.
  EXPECT_EQ(p.updates, 6);
  EXPECT_EQ(p.lateUpdates, 6);
}

// The loop calls each type's own phase methods: a registered type, one registered that inherits its base's
// Update, and one the registry never heard of that overrides it.
class UnregisteredProbe : public Probe {
 public:
  CD_COMPONENT(UnregisteredProbe, Probe)
  int ownUpdates = 0;
  // Leaves the base Update uncalled, so the inherited counter stays at 0 unless the loop picks the
  // wrong method.
  void Update() override { ++ownUpdates; }
};

TEST_F(Lifecycle, EachComponentRunsItsOwnTypesPhaseMethods) {
  SceneObject& o = world.CreateObject("o");
  Probe& p = o.AddComponent<Probe>();
  auto& d = o.AddComponent<core_test::DerivedProbe>();
  auto& u = o.AddComponent<UnregisteredProbe>();
  // Equal to the length of a default frame, so each frame holds one fixed step and three frames
  // give three.
  world.time().fixedDeltaTime = 0.02f;
  Frames(3);
  EXPECT_EQ(p.updates, 3);
  EXPECT_EQ(d.updates, 3);
  EXPECT_EQ(u.ownUpdates, 3);
  EXPECT_EQ(u.updates, 0);
  // The casts give the list one element type. The fixed and late phases are Probe's own for the
  // three of them, so those counters must agree even where Update is overridden.
  for (const Probe* x : {static_cast<const Probe*>(&p), static_cast<const Probe*>(&d), static_cast<const Probe*>(&u)}) {
    EXPECT_EQ(x->fixedUpdates, 3);
    EXPECT_EQ(x->lateUpdates, 3);
  }
}

// Sleeping and waking: each Update runs the frame's script for its label (sleep, wake another), and a late
// phase that never sleeps shows the sleep leaves it alone.
class Napper : public Component {
 public:
  CD_COMPONENT(Napper, Component)
  std::string label;
  // Runs after the journal line, so a component that puts itself to sleep here has still recorded
  // the current call.
  std::function<void()> onUpdate;
  void Start() override {
    // Start precedes the first Update, so sleeping here keeps even that first call from happening.
    if (sleepAtStart) Sleep(kUpdatePhase);
  }
  void Update() override {
    Journal().push_back(label + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Journal().push_back(label + ".Late"); }
  bool sleepAtStart = false;
};

TEST_F(Lifecycle, ASleepingComponentIsPassedByAndWokenRunsInItsOldPlace) {
  SceneObject& o = world.CreateObject("o");
  auto& a = o.AddComponent<Napper>();
  auto& b = o.AddComponent<Napper>();
  auto& c = o.AddComponent<Napper>();
  a.label = "a";
  b.label = "b";
  c.label = "c";
  // Runs one frame and returns its Update lines alone. The Journal itself keeps the LateUpdate
  // lines, which a check below reads.
  auto frame = [&] {
    Journal().clear();
    Frames(1);
    std::vector<std::string> updates;
    for (const std::string& s : Journal())
      if (s.ends_with(".Update")) updates.push_back(s);
    return updates;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(frame(), (V{"a.Update", "b.Update", "c.Update"}));

  // Sleeping from inside its own Update does not cut the call short; the effect shows from the
  // next frame on.
  b.onUpdate = [&] { b.Sleep(Component::kUpdatePhase); };
  EXPECT_EQ(frame(), (V{"a.Update", "b.Update", "c.Update"}));  // falls asleep after this call
  EXPECT_TRUE(b.asleep(Component::kUpdatePhase));
  EXPECT_EQ(frame(), (V{"a.Update", "c.Update"}));
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "b.Late"), Journal().end()) << "only Update sleeps";

  // Woken by a component before it, it runs in the same frame, in its old place and not at the end.
  b.onUpdate = nullptr;
  // The loop reaches a before b, so b's place is still ahead when it wakes. Its own script was
  // cleared first, or it would go straight back to sleep.
  a.onUpdate = [&] { b.Wake(); };
  EXPECT_EQ(frame(), (V{"a.Update", "b.Update", "c.Update"}));
  EXPECT_FALSE(b.asleep(Component::kUpdatePhase));

  // Woken by one after it, it waits for the next frame; woken between frames, it runs in the next.
  a.onUpdate = nullptr;
  b.Sleep(Component::kUpdatePhase);
  // The loop has already gone past b when c runs, and a wake does not send it back.
  c.onUpdate = [&] { b.Wake(Component::kUpdatePhase); };
  EXPECT_EQ(frame(), (V{"a.Update", "c.Update"}));
  c.onUpdate = nullptr;
  EXPECT_EQ(frame(), (V{"a.Update", "b.Update", "c.Update"}));
  b.Sleep(Component::kUpdatePhase);
  EXPECT_EQ(frame(), (V{"a.Update", "c.Update"}));
  b.Wake();
  EXPECT_EQ(frame(), (V{"a.Update", "b.Update", "c.Update"}));

  // Switched off and on while asleep, it is awake again (and at the end of the list, as any re-enabled one).
  b.Sleep(Component::kUpdatePhase);
  b.SetEnabled(false);
  b.SetEnabled(true);
  EXPECT_FALSE(b.asleep(Component::kUpdatePhase));
  // The order is now a, c, b, which the next step builds on.
  EXPECT_EQ(frame(), (V{"a.Update", "c.Update", "b.Update"}));

  // Asleep while the lists close their holes (a component before it destroyed), it keeps sleeping, and
  // wakes into its new place.
  b.Sleep(Component::kUpdatePhase);
  // Removing a moves the entries behind it forward while b is asleep, so b's remembered place has
  // to move along with the list.
  world.Destroy(&a);
  EXPECT_EQ(frame(), (V{"c.Update"}));
  // The second frame shows that closing the gap did not wake b.
  EXPECT_EQ(frame(), (V{"c.Update"}));
  b.Wake();
  EXPECT_EQ(frame(), (V{"c.Update", "b.Update"}));
}

TEST_F(Lifecycle, AComponentAsleepBeforeItsFirstUpdateIsNotCalledUntilWoken) {
  SceneObject& o = world.CreateObject("o");
  auto& a = o.AddComponent<Napper>();
  a.label = "a";
  // Early enough although the component is already added: Awake and OnEnable have run, but Start
  // waits for the next frame.
  a.sleepAtStart = true;
  auto& b = o.AddComponent<Napper>();
  b.label = "b";
  Frames(2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.Update"), 0);
  // The late phase runs in both frames, since the sleep was asked for Update alone.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.Late"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b.Update"), 2);
  a.Wake();
  Journal().clear();
  Frames(1);
  // The component kept its place ahead of b although its Update had not been called before.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Update", "b.Update", "a.Late", "b.Late"}));
  // A sleep asked for where the component is not listed (the base FixedUpdate dropped it) changes nothing.
  a.Sleep(Component::kFixedUpdatePhase);
  EXPECT_FALSE(a.asleep(Component::kFixedUpdatePhase));
}

// Added while Update runs: listed for LateUpdate at once, but not called in any phase before its Start.
// Destroyed by an earlier component's Update: not called again, in that frame's phases or later.
class StartsThenLate : public Component {
 public:
  CD_COMPONENT(StartsThenLate, Component)
  void Start() override { Journal().push_back("n.Start"); }
  void FixedUpdate() override { Journal().push_back("n.Fixed"); }
  void LateUpdate() override { Journal().push_back("n.Late"); }
};
class Spawner : public Component {
 public:
  CD_COMPONENT(Spawner, Component)
  Component* victim = nullptr;
  // Limits the spawning and the Destroy to one frame; afterwards the victim pointer must not be
  // used again.
  bool spawned = false;
  void Update() override {
    Journal().push_back("s.Update");
    if (spawned) return;
    spawned = true;
    sceneObject().AddComponent<StartsThenLate>();
    world().Destroy(victim);
  }
};

TEST_F(Lifecycle, ComponentsAddedOrDestroyedMidFrameWaitForStartOrStopAtOnce) {
  SceneObject& o = world.CreateObject("o");
  auto& s = o.AddComponent<Spawner>();
  auto& v = world.CreateObject("v").AddComponent<LateOnly>();
  v.label = "v";
  s.victim = &v;
  // One fixed step per default frame, so FixedUpdate appears exactly once in the expected second
  // frame.
  world.time().fixedDeltaTime = 0.02f;
  Frames(1);
  // The new component stays silent because it has not started, and the victim because it was
  // destroyed before LateUpdate came round.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"s.Update"}));
  Journal().clear();
  Frames(1);
  // This also shows the order within a frame: Start, fixed step, Update, LateUpdate.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"n.Start", "n.Fixed", "s.Update", "n.Late"}));
}

TEST_F(Lifecycle, AwakeWaitsForActivationAndStartForEnabling) {
  SceneObject& o = world.CreateObject("o");
  // Switched off before the component is added, so that its Awake is held back too.
  o.SetActive(false);
  Probe& p = o.AddComponent<Probe>();
  p.SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(Journal().empty());
  o.SetActive(true);
  // Activation calls Awake directly, with no frame needed. OnEnable stays out because the
  // component itself is disabled.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake"}));
  Frames(2);
  EXPECT_EQ(Journal().size(), 1u) << "no Start while disabled";
  p.SetEnabled(true);
  Frames(1);
  // OnEnable comes from SetEnabled, while Start and the first Update come from the frame after it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
  p.SetEnabled(false);
  p.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p.Start"), 1) << "Start runs once";
}

TEST_F(Lifecycle, SwitchingOffReachesChildrenAndStopsCallbacks) {
  SceneObject& root = world.CreateObject("root");
  Probe& parent = root.AddComponent<Probe>();
  parent.label = "parent";
  SceneObject& child = root.CreateChild("child");
  Probe& c = child.AddComponent<Probe>();
  c.label = "child";
  SceneObject& off = root.CreateChild("off");
  // Off in its own right before its probe is added, so switching the root changes nothing for it
  // and it must appear in neither list below.
  off.SetActive(false);
  off.AddComponent<Probe>().label = "off";
  Frames(1);
  Journal().clear();
  root.SetActive(false);
  // Both calls happen inside SetActive, the parent's before the child's.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  int updates = c.updates;
  Frames(3);
  EXPECT_EQ(c.updates, updates);
  Journal().clear();
  root.SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
}

// A component that hides a child of its object when it is switched off (a pooled car hiding its health bar).
class HidesChildOnDisable : public Component {
 public:
  CD_COMPONENT(HidesChildOnDisable, Component)
  SceneObject* child = nullptr;
  void OnDisable() override {
    if (child) child->SetActive(false);
  }
};

TEST_F(Lifecycle, AChildSwitchedOffByItsParentsOnDisableStillHearsOfIt) {
  SceneObject& car = world.CreateObject("car");
  SceneObject& bar = car.CreateChild("bar");
  bar.AddComponent<Probe>().label = "bar";
  // The component sits on the car and switches off the bar from its own OnDisable, while the car's
  // switching off is still in progress.
  car.AddComponent<HidesChildOnDisable>().child = &bar;
  Journal().clear();
  car.SetActive(false);
  // Exactly one line: the bar must neither be missed because it is already off when its turn
  // comes, nor be told twice.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"bar.OnDisable"}));
  // Unloading the scene destroys the car with the bar already off: no second OnDisable, one OnDestroy.
  Journal().clear();
  world.DestroyImmediate(&car);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"bar.OnDestroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedTime) {
  Probe& p = world.CreateObject("o").AddComponent<Probe>();
  Frames(1, 0.05f);  // Start runs first; then 2 fixed steps of 0.02 (0.01 carried)
  EXPECT_EQ(p.fixedUpdates, 2);
  EXPECT_FLOAT_EQ(p.lastFixedDelta, 0.02f) << "deltaTime inside a fixed step reads the fixed step";
  // The carried 0.01 plus 0.05 makes 0.06, three more steps, which brings the count to 5.
  Frames(1, 0.05f);
  EXPECT_EQ(p.fixedUpdates, 5);
  // Outside the fixed steps deltaTime reads the frame's length again.
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
  Time::SetTimeScale(0);
  Frames(10, 0.05f);
  EXPECT_EQ(p.fixedUpdates, 5) << "time scale 0 pauses fixed steps";
  // 2 frames from before the pause and 10 during it.
  EXPECT_EQ(p.updates, 12) << "but not Update";
  Time::SetTimeScale(-1);
  EXPECT_TRUE(log.Contains("Time scale -1 refused"));
}

// Each routine records an event when it gets past a wait, so the list shows which waits have ended
// and in what order.
class RoutineUser : public Component {
 public:
  CD_COMPONENT(RoutineUser, Component)
  std::vector<std::string> events;
  bool ready = false;
  Routine Seconds() {
    events.push_back("start");
    co_await WaitForSeconds(1.0);
    events.push_back("1s");
    co_await WaitForSecondsRealtime(1.0);
    events.push_back("1s real");
  }
  Routine Frames3() {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      events.push_back("frame" + std::to_string(Time::frameCount()));
    }
  }
  Routine Until() {
    // The condition reads the component through this, so the wait is tied to a component that is
    // still alive.
    co_await WaitUntil([this] { return ready; });
    events.push_back("ready");
    co_await WaitForFixedUpdate();
    events.push_back(Time::inFixedTimeStep() ? "fixed" : "not fixed");
    co_await WaitForEndOfFrame();
    events.push_back("end of frame");
  }
  Routine Inner() {
    co_await WaitForSeconds(0.1);
    events.push_back("inner done");
  }
  Routine Outer() {
    // StartRoutine runs the inner routine as one of its own, and the outer one resumes only after
    // that has finished.
    co_await WaitForRoutine(StartRoutine(Inner()));
    events.push_back("outer done");
  }
  // Has no end of its own, so it goes away only when it is stopped from outside.
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      events.push_back("tick");
    }
  }
};

TEST_F(Lifecycle, RoutinesWaitForFramesSecondsAndConditions) {
  RoutineUser& r = world.CreateObject("r").AddComponent<RoutineUser>();
  r.StartRoutine(r.Seconds());
  EXPECT_EQ(r.events, (std::vector<std::string>{"start"})) << "runs to its first wait at once";
  Time::SetTimeScale(0.5f);
  Frames(75);  // 1.5 s real = 0.75 s scaled
  EXPECT_EQ(r.events.size(), 1u);
  // 105 frames of 0.02 s at half speed make 1.05 s scaled, just past the wait of 1 s.
  Frames(30);
  EXPECT_EQ(r.events.back(), "1s");
  Time::SetTimeScale(0);
  // 51 frames are 1.02 s of real time, enough for the second wait even if none of it had passed
  // before.
  Frames(51);
  EXPECT_EQ(r.events.back(), "1s real") << "real-time waits ignore the time scale";
  Time::SetTimeScale(1);

  r.events.clear();
  // Read before the routine starts, so its three resumes fall on the next three frame numbers.
  int64_t f = Time::frameCount();
  r.StartRoutine(r.Frames3());
  Frames(3);
  EXPECT_EQ(r.events, (std::vector<std::string>{"frame" + std::to_string(f + 1), "frame" + std::to_string(f + 2),
                                                "frame" + std::to_string(f + 3)}));

  r.events.clear();
  r.StartRoutine(r.Until());
  Frames(3);
  EXPECT_TRUE(r.events.empty());
  r.ready = true;
  Frames(1);
  // The condition is met in this frame, but the wait for a fixed step after it is not.
  EXPECT_EQ(r.events, (std::vector<std::string>{"ready"}));
  Frames(1);
  // The next frame meets both remaining waits: its fixed step resumes the routine, which then
  // waits for the end of that same frame.
  EXPECT_EQ(r.events, (std::vector<std::string>{"ready", "fixed", "end of frame"}));

  r.events.clear();
  r.StartRoutine(r.Outer());
  // 0.12 s, just over the inner wait of 0.1 s.
  Frames(6);
  EXPECT_EQ(r.events, (std::vector<std::string>{"inner done", "outer done"}));
}

TEST_F(Lifecycle, SwitchingOffStopsRoutinesButDisablingDoesNot) {
  SceneObject& o = world.CreateObject("o");
  RoutineUser& r = o.AddComponent<RoutineUser>();
  r.StartRoutine(r.Forever());
  Frames(2);
  r.SetEnabled(false);
  Frames(2);
  // Two ticks while enabled and two while disabled: disabling the component leaves its routines
  // running.
  EXPECT_EQ(r.events.size(), 4u);
  // Off and on again with no frame between. The routine is ended by this, not paused, so the count
  // stays at 4.
  o.SetActive(false);
  o.SetActive(true);
  Frames(2);
  EXPECT_EQ(r.events.size(), 4u);
  EXPECT_EQ(world.RoutineCount(), 0u);

  RoutineHandle h = r.StartRoutine(r.Forever());
  Frames(1);
  r.StopRoutine(h);
  Frames(2);
  // One tick before StopRoutine is added to the earlier 4, and none after it.
  EXPECT_EQ(r.events.size(), 5u);
  r.StartRoutine(r.Forever());
  // Destroying only the component is enough to end its routine; the object stays.
  world.Destroy(&r);
  Frames(2);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(Lifecycle, RoutineOnInactiveObjectIsRefused) {
  SceneObject& o = world.CreateObject("o");
  RoutineUser& r = o.AddComponent<RoutineUser>();
  o.SetActive(false);
  // The returned handle tests false: the routine is refused, not kept for when the object is
  // switched on.
  EXPECT_FALSE(r.StartRoutine(r.Forever()));
  EXPECT_TRUE(log.Contains("object is inactive"));
}

TEST_F(Lifecycle, DestroyFromAwakeOutsideAFrameWaitsForActivationToFinish) {
  struct SelfDestruct : Component {
    CD_COMPONENT(SelfDestruct, Component)
    void Awake() override { world().Destroy(&sceneObject()); }
    void OnEnable() override { Journal().push_back("enabled"); }
  };
  Ref<SceneObject> obj(&world.CreateObject("doomed"));
  // Awake runs inside this call and destroys the object the component is being added to. The
  // returned reference is left unused, and the handle is asked instead.
  obj->AddComponent<SelfDestruct>();
  EXPECT_FALSE(obj);
  EXPECT_TRUE(Journal().empty()) << "a destroyed component gets no OnEnable";
  // Gives the postponed deletion a frame to run in.
  Frames(1);
}

class LateSystem : public WorldSystem {
 public:
  explicit LateSystem(World&) {}
  void Render() override { ++renders; }
  int renders = 0;
};
class AddingSystem : public WorldSystem {
 public:
  explicit AddingSystem(World& w) : world(w) {}
  // Adds a system while the world is going through its systems for Render. In later frames the
  // call finds the one already there.
  void Render() override { world.GetOrAddSystem<LateSystem>(); }
  World& world;
};

TEST_F(Lifecycle, SystemsMayAddSystemsWhileTheFrameRuns) {
  world.GetOrAddSystem<AddingSystem>();
  Frames(2);
  ASSERT_NE(world.GetSystem<LateSystem>(), nullptr);
  // At least one, which leaves open whether a system added during Render is already drawn in that
  // frame.
  EXPECT_GE(world.GetSystem<LateSystem>()->renders, 1);
}

// Kept apart from the Journal, so the fixture does not clear it and the test has to.
struct OrderLog {
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
};
class DrawLast : public WorldSystem {
 public:
  explicit DrawLast(World&) {}
  // FillDrawList keeps the default order, which is lower, so it runs first.
  int order() const override { return 1000; }
  void Render() override { OrderLog::calls().push_back("draw"); }
};
class FillDrawList : public WorldSystem {
 public:
  explicit FillDrawList(World&) {}
  void Render() override { OrderLog::calls().push_back("fill"); }
};

TEST_F(Lifecycle, SystemsRunByOrderWhateverTheyWereAddedIn) {
  OrderLog::calls().clear();
  // Added in the opposite of the expected order, or the test would pass on insertion order alone.
  world.GetOrAddSystem<DrawLast>();
  world.GetOrAddSystem<FillDrawList>();
  Frames(1);
  EXPECT_EQ(OrderLog::calls(), (std::vector<std::string>{"fill", "draw"}));
}

TEST_F(Lifecycle, InvokeByNameRepeatAndCancel) {
  Probe& p = world.CreateObject("o").AddComponent<Probe>();
  p.label = "i";
  p.Invoke("Poke", 0.1f);
  EXPECT_TRUE(p.IsInvoking("Poke"));
  // 4 frames are 0.08 s, short of the delay; 2 more make 0.12 s, past it. Stopping at exactly 0.1
  // s would leave the result to rounding.
  Frames(4);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "i.Poke"), 0);
  Frames(2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "i.Poke"), 1);
  EXPECT_FALSE(p.IsInvoking("Poke"));

  int n = 0;
  p.InvokeRepeating("count", 0, 0.1f, [&] { ++n; });
  Frames(25);  // 0.5 s
  // Calls fall at 0, 0.1, 0.2, 0.3 and 0.4 s; rounding decides whether the one at 0.5 s is in as
  // well.
  EXPECT_GE(n, 5);
  EXPECT_LE(n, 6);
  p.CancelInvoke("count");
  int at = n;
  Frames(10);
  EXPECT_EQ(n, at);

  // Without a callable the name must match a method, and an unknown one is logged. With a
  // callable, as for "count", it merely identifies the call for cancelling.
  p.Invoke("NoSuchMethod", 0);
  EXPECT_TRUE(log.Contains("no such method"));
}

TEST_F(Lifecycle, InvokesDueInOneFrameRunInTheOrderAskedFor) {
  Probe& a = world.CreateObject("a").AddComponent<Probe>();
  Probe& b = world.CreateObject("b").AddComponent<Probe>();
  SceneObject& off = world.CreateObject("off");
  Probe& c = off.AddComponent<Probe>();
  Probe& gone = world.CreateObject("gone").AddComponent<Probe>();
  std::vector<std::string> ran;
  // Asked for first but due last: a frame long enough for all of them still runs it first.
  a.Invoke("late", 0.08f, [&] {
    ran.push_back("a");
    // Cancels a call that is due in the very frame being processed; it must be dropped although
    // its time has come.
    b.CancelInvoke("cancelled");
    // Has no delay, yet waits for the next frame, so an invoke that asks for another cannot keep
    // one frame going for ever.
    a.Invoke("added", 0, [&] { ran.push_back("added"); });
  });
  b.Invoke("early", 0.01f, [&] { ran.push_back("b"); });
  b.Invoke("cancelled", 0.02f, [&] { ran.push_back("cancelled"); });
  off.SetActive(false);
  c.Invoke("waits", 0.01f, [&] { ran.push_back("c"); });  // asked for while its object is off
  gone.Invoke("never", 0.01f, [&] { ran.push_back("gone"); });
  world.Destroy(&gone);
  // One long step of 0.1 s passes the latest delay, 0.08 s, so the calls are due together.
  world.Step(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(b.IsInvoking("cancelled"));
  off.SetActive(true);
  world.Step(0.02f);
  // The call held back by the inactive object was asked for before the added one, so it runs ahead
  // of it.
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "added"}));
}

TEST_F(Lifecycle, CancellingMostInvokesKeepsTheRestOnTime) {
  std::vector<Probe*> probes;
  // Has its full size from the start, because the lambdas keep a reference to it and write to
  // their own index.
  std::vector<int> counts(40, 0);
  for (int i = 0; i < 40; ++i) {
    probes.push_back(&world.CreateObject("p" + std::to_string(i)).AddComponent<Probe>());
    probes.back()->InvokeRepeating("tick", 0.05f, 0.1f, [&counts, i] { ++counts[static_cast<size_t>(i)]; });
  }
  // CancelInvoke without a name drops the component's pending calls. Removing 30 of the 40 must
  // not disturb the times of the others.
  for (int i = 0; i < 30; ++i) probes[static_cast<size_t>(i)]->CancelInvoke();
  for (int f = 0; f < 10; ++f) world.Step(0.1f);  // due at 0.05, 0.15, ... 0.95: ten calls
  for (int i = 0; i < 40; ++i) EXPECT_EQ(counts[static_cast<size_t>(i)], i < 30 ? 0 : 10) << i;
  for (int i = 30; i < 40; ++i) EXPECT_TRUE(probes[static_cast<size_t>(i)]->IsInvoking("tick")) << i;
}

TEST_F(Lifecycle, PersistentObjectsSurviveSceneLoads) {
  testing_support::TempDir assets;
  testing_support::WriteFile(assets.File("scenes/One.json"), R"({"objects":[{"name":"a"}]})");
  testing_support::WriteFile(assets.File("scenes/Two.json"), R"({"objects":[{"name":"b"}]})");
  Assets::SetRoot(assets.path());
  // A scene's position in this list is its build index, so Two is 1.
  world.SetBuildList({"One", "Two"});
  world.LoadSceneNow(0);
  SceneObject& keeper = world.CreateObject("keeper");
  world.DontDestroyOnLoad(keeper);
  Ref<SceneObject> a(world.Find("a"));
  ASSERT_TRUE(a);
  // Outside a frame the load is complete when the call returns, so the checks need no frame in
  // between.
  world.LoadScene("Two");
  EXPECT_FALSE(a);
  EXPECT_NE(world.Find("b"), nullptr);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_EQ(world.activeScene().name(), "Two");
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  // The root is shared with later tests and must not stay on this test's temporary folder.
  Assets::SetRoot(testing_support::SourceAssets());
}

TEST_F(Lifecycle, SceneLoadRequestedInFrameHappensAtItsEnd) {
  testing_support::TempDir assets;
  testing_support::WriteFile(assets.File("scenes/One.json"), R"({"objects":[{"name":"a"}]})");
  testing_support::WriteFile(assets.File("scenes/Two.json"), R"({"objects":[{"name":"b"}]})");
  Assets::SetRoot(assets.path());
  world.SetBuildList({"One", "Two"});
  world.LoadSceneNow(0);
  struct Loader : Component {
    CD_COMPONENT(Loader, Component)
    bool sawOld = false;
    void Update() override {
      world().LoadScene(1);
      sawOld = world().Find("a") != nullptr;
    }
  };
  // The component sits on an object of the scene being replaced, so a load carried out inside
  // Update would destroy the component that is still running.
  world.Find("a")->AddComponent<Loader>();
  Frames(1);
  EXPECT_NE(world.Find("b"), nullptr);
  Assets::SetRoot(testing_support::SourceAssets());
}

TEST_F(Lifecycle, BackgroundLoadHoldsAtNinetyPercent) {
  testing_support::TempDir assets;
  testing_support::WriteFile(assets.File("scenes/Menu.json"), R"({"objects":[{"name":"menu"}]})");
  Assets::SetRoot(assets.path());
  world.SetBuildList({"Loading", "Menu"});
  auto op = world.LoadSceneAsync(1);
  // Set before a frame runs, so the load cannot finish on its own.
  op->allowSceneActivation = false;
  Frames(10);
  // Ten frames do not take it past 0.9, and none of the scene's objects can be found while it is
  // held.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.Find("menu"), nullptr);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(world.Find("menu"), nullptr);
  // The list has two entries, so 7 is out of range. The caller still gets an operation object,
  // with failed already set.
  auto bad = world.LoadSceneAsync(7);
  EXPECT_TRUE(bad->failed);
  Assets::SetRoot(testing_support::SourceAssets());
}

}  // namespace
