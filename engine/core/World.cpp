/*
 * Runs the game world: it steps frames, calls components phase by phase, creates, copies and
 * destroys objects, and loads scenes. Step drives the frame, and what callbacks ask for meanwhile
 * waits in pendingStarts_, pendingDestroys_ and pendingLoads_. inFrame_ and callbackDepth_
 * together decide whether destroys and direct scene loads run at once or wait for the frame or the
 * outermost callback to end. The live lists hold component addresses with a mark in the lowest
 * bit; an entry, its row in liveCall_ and the component's liveIndex_ belong together and must
 * change together.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIO.h"

namespace engine {

namespace {
World* g_current = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

// The phase methods of the component types, a row per type, each called by name where the registry has it
// and through the object's table where not. Row 0 is all virtual calls (types never registered, and any
// past the last row). Fixed tables, one per phase: the loop calls through a row with no pointer to load.
using PhaseCall = void (*)(Component&);
constexpr size_t kCallRows = 1024;
PhaseCall g_calls[3][kCallRows];
size_t g_callRowCount = 0;
// The row of `c`'s exact type, made on the first component of that type.
uint16_t PhaseCallRow(const Component& c) {
  // Rows are kept for the whole process and shared by all worlds. A type looked up here before it
  // is registered stays on row 0.
  static std::unordered_map<std::type_index, uint16_t> rowOf;
  if (g_callRowCount == 0) {
    g_calls[0][0] = [](Component& x) { x.FixedUpdate(); };
    g_calls[1][0] = [](Component& x) { x.Update(); };
    g_calls[2][0] = [](Component& x) { x.LateUpdate(); };
    g_callRowCount = 1;
  }
  const std::type_index type(typeid(c));
  if (auto it = rowOf.find(type); it != rowOf.end()) return it->second;
  uint16_t row = 0;
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  if (info && info->type == type && g_callRowCount < kCallRows) {
    row = static_cast<uint16_t>(g_callRowCount++);
    // A phase with no direct call takes the virtual one of row 0, so no slot of a row in use is
    // null and the loop in CallPhase needs no test.
    for (int p = 0; p < 3; ++p) g_calls[p][row] = info->phaseCall[p] ? info->phaseCall[p] : g_calls[p][0];
  }
  rowOf.emplace(type, row);
  return row;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

World::World() {
  // Worlds nest: the newest becomes current and remembers the one before, which the destructor
  // puts back if this world is still current.
  previous_ = g_current;
  g_current = this;
  auto scene = std::make_unique<Scene>(*this, "Untitled", -1);
  activeScene_ = scene.get();
  scenes_.push_back(std::move(scene));
}

World::~World() {
  // Tear down with callbacks, as a scene unload does, so components can release what they hold.
  inFrame_ = true;
  // Systems are cleared only after this loop, so they still hear OnObjectDestroyed for each root.
  // With inFrame_ set, destroys and loads that the callbacks ask for are queued and not run in the
  // middle of the teardown.
  for (auto& s : scenes_) {
    while (!s->roots_.empty()) DestroyObjectNow(s->roots_.back().get());
  }
  routines_.Clear();
  scenes_.clear();
  systemOrder_.clear();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  if (!g_current) {
    // Game code that runs with no world (static helpers in tools) gets one that lives for the process.
    static World* fallback = new World();
    // The constructor has made the fallback current, so later calls normally find it through
    // g_current.
    return *fallback;
  }
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------------------------------------
// The frame, in the order things happen.

void World::Step(float realDeltaSeconds) {
  // A NaN, infinite or negative delta counts as zero: the frame still runs, but no time passes in
  // it.
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
  // Callbacks reach this world through Current() during the step. The world that was current
  // before comes back at the end; if there was none, this one stays.
  World* saved = g_current;
  g_current = this;
  inFrame_ = true;

  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = realDeltaSeconds;
  t.unscaledTime += realDeltaSeconds;
  t.realtimeSinceStartup += realDeltaSeconds;
  // The cap limits game time, not the unscaled clocks. With a maximum of 0.1 and a timeScale of
  // 0.5, a frame of 0.4 s adds 0.4 to unscaledTime and 0.05 to time.
  float capped = std::min(realDeltaSeconds, t.maximumDeltaTime);
  float frameDelta = capped * t.timeScale;
  t.time += frameDelta;
  t.deltaTime = frameDelta;
  // Zero means no value yet, so the first delta is taken whole. After that a fifth of each new one
  // is mixed in: 0.020 followed by a frame of 0.030 gives 0.022.
  t.smoothDeltaTime = t.smoothDeltaTime == 0 ? frameDelta : t.smoothDeltaTime * 0.8f + frameDelta * 0.2f;

  // Systems are walked by index and the size is read on each pass, so a callback that appends a
  // system leaves no stale iterator behind.
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameStart();

  // 1. Fixed steps as scaled time accumulates, at most kMaxFixedStepsPerFrame of them.
  RunPendingStarts();
  // What is left below one step carries over to the next frame: with steps of 0.02, a frame of
  // 0.05 on an empty accumulator runs two steps and keeps 0.01.
  fixedAccumulator_ += frameDelta;
  double frameTime = t.time;
  int fixedSteps = 0;
  t.fixedDeltaTime = Time::SaneFixedDeltaTime(t.fixedDeltaTime);  // the field may have been set directly
  // The small tolerance keeps a rounding error in the repeated subtraction from putting off a step
  // that is due.
  while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-9) {
    // The count is compared before it grows, so exactly the allowed number of steps runs and the
    // next one due drops the backlog instead.
    if (fixedSteps++ == Time::kMaxFixedStepsPerFrame) {
      DropFixedTime();
      break;
    }
    fixedAccumulator_ -= t.fixedDeltaTime;
    RunFixedStep();
    // A callback may have changed the step length, so it is made usable again before the loop
    // compares with it.
    t.fixedDeltaTime = Time::SaneFixedDeltaTime(t.fixedDeltaTime);
  }
  // Each fixed step left its own time and delta in these fields; Update must see those of the
  // frame.
  t.time = frameTime;
  t.deltaTime = frameDelta;

  // 2. Update, then routines waiting a frame, seconds or a condition, then invokes.
  RunPendingStarts();
  // Components made during the fixed steps have had their Start by now and get Update in this
  // frame. One created during Update keeps its waiting mark, so LateUpdate passes it over until
  // Start has run in the next frame.
  CallOnLive(kUpdate);
  routines_.ResumeAfterUpdate();
  routines_.RunInvokes();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->AfterUpdate();

  // 3. LateUpdate, drawing, end of frame.
  CallOnLive(kLateUpdate);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->Render();
  routines_.ResumeEndOfFrame();

  // 4. Deferred destroys and scene changes.
  ProcessDestroys(false);
  // The lists shrink only here and after an unload, when no phase is being walked, because
  // shrinking moves entries to other indices.
  CompactLive();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameEnd();
  // inFrame_ is still set, so destroys and further loads that the new scene's callbacks ask for
  // are queued for later rather than run inside the load.
  ProcessSceneLoads();

  inFrame_ = false;
  g_current = saved ? saved : this;
}

void World::Run(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void World::DropFixedTime() {
  if (!reportedDroppedFixedTime_) {
    reportedDroppedFixedTime_ = true;
    Log::Warning(
        "A frame fell more than {} fixed steps of {} s behind; {:.4f} s of fixed time were dropped "
        "(reported once)",
        Time::kMaxFixedStepsPerFrame, time_.fixedDeltaTime, fixedAccumulator_);
  }
  // Keeping the backlog would make the following frames run the full limit of steps too, just when
  // frames are slow already.
  fixedAccumulator_ = 0;
}

void World::RunFixedStep() {
  TimeState& t = time_;
  t.inFixedTimeStep = true;
  // During a fixed step both clocks read as fixed time, so code that uses deltaTime or time works
  // the same in FixedUpdate. Step puts the frame's values back afterwards.
  t.deltaTime = t.fixedDeltaTime;
  t.fixedTime += t.fixedDeltaTime;
  t.time = t.fixedTime;
  CallOnLive(kFixedUpdate);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->FixedStep(t.fixedDeltaTime);
  routines_.ResumeFixedStep();
  t.inFixedTimeStep = false;
}

void World::RunPendingStarts() {
  // Start may create components that also need starting; run until none is left.
  while (!pendingStarts_.empty()) {
    // The batch is taken out first because Start may append to pendingStarts_, which would
    // invalidate the loop over it.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even when the component is skipped below: one that is disabled now gets no Start,
      // and enabling it later can queue it again.
      c->pendingStart_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      // Set before the call, so that SetAsleep used from within Start wakes or marks the entries
      // correctly, and a nested activation does not queue a second Start.
      c->started_ = true;
      // Takes the waiting mark off the component's entries, except in phases where it sleeps. The
      // shift brings the sleep bit of phase p down to the mark's bit: sleepPhases_ of binary 010
      // keeps the mark in phase 1 and clears it in 0 and 2.
      for (int p = 0; p < kPhases; ++p)
        if (c->liveIndex_[p] >= 0)
          live_[p][static_cast<size_t>(c->liveIndex_[p])] =
              reinterpret_cast<uintptr_t>(c) | ((c->sleepPhases_ >> p) & kWaitsForStart);
      c->Start();
    }
  }
}

// A dropped entry carries the waiting mark and no component: the loop passes both kinds with one test.
constexpr uintptr_t kLiveHole = 1;

void World::CallOnLive(Phase phase) {
  switch (phase) {
    case kFixedUpdate: CallPhase<kFixedUpdate>(); break;
    case kUpdate: CallPhase<kUpdate>(); break;
    default: CallPhase<kLateUpdate>(); break;
  }
}

template <int P>
void World::CallPhase() {
  static constexpr uint8_t kBits[kPhases] = {Component::kFixedUpdatePhase, Component::kUpdatePhase,
                                             Component::kLateUpdatePhase};
  std::vector<uintptr_t>& live = live_[P];
  const std::vector<uint16_t>& rows = liveCall_[P];
  // The length is fixed before the walk, so components that join during a call wait for the next
  // walk of this phase. Removed ones only become holes, so the indices stay right.
  size_t n = live.size();
  // The flag is shared by all components; a note left over from before must not be charged to the
  // first one called here.
  Component::idleNoted_ = false;
  for (size_t i = 0; i < n; ++i) {
    // The list is walked in order but the components lie all over the heap: ask for the next ones early.
    if (i + 2 < n && !(live[i + 2] & kWaitsForStart)) __builtin_prefetch(reinterpret_cast<const void*>(live[i + 2]));
    // Read before the call and compared afterwards: if the component was removed by its own call,
    // the slot holds a hole by then and the component is not touched again.
    const uintptr_t entry = live[i];
    if (entry & kWaitsForStart) continue;  // waiting for its Start, asleep, destroyed, or a hole
    Component* c = reinterpret_cast<Component*>(entry);
    // The type's own method, found from the list: the loop reads nothing of the component itself, which
    // leaves the lines the call does not need alone (the lists may grow during the call: both are indexed).
    g_calls[P][rows[i]](*c);
    if (!Component::idleNoted_) continue;
    Component::idleNoted_ = false;
    // Still listed here (so not removed or freed by its own call) and found to do nothing in this phase.
    if (live[i] == entry && (c->idlePhases_ & kBits[P])) DropFromLive(*c, P);
  }
}

void World::DropFromLive(Component& c, int phase) {
  int& at = c.liveIndex_[phase];
  // Sleep belongs to the listing and ends with it, so a component that is listed again later
  // starts awake.
  c.sleepPhases_ &= static_cast<uint8_t>(~(1u << phase));
  if (at < 0) return;
  // A hole instead of an erase keeps the liveIndex_ of the others valid and does not shift entries
  // under a walk that may be running.
  live_[phase][static_cast<size_t>(at)] = kLiveHole;
  at = -1;
  liveHasHoles_ = true;
}

void World::SetAsleep(Component& c, uint8_t phases, bool asleep) {
  for (int p = 0; p < kPhases; ++p) {
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    const int at = c.liveIndex_[p];
    // Sleep applies only to phases the component is listed in; for the others the request leaves
    // no trace.
    if (!(phases & bit) || at < 0) continue;
    if (asleep) c.sleepPhases_ |= bit;
    else
      c.sleepPhases_ &= static_cast<uint8_t>(~bit);
    // The entry stays where it is, marked or not: waking puts the component back in its old place.
    live_[p][static_cast<size_t>(at)] = reinterpret_cast<uintptr_t>(&c) | (asleep || !c.started_ ? kWaitsForStart : 0);
  }
}

void World::CompactLive() {
  if (!liveHasHoles_) return;
  for (int p = 0; p < kPhases; ++p) {
    std::vector<uintptr_t>& live = live_[p];
    size_t w = 0;
    std::vector<uint16_t>& rows = liveCall_[p];
    for (size_t r = 0; r < live.size(); ++r) {
      if (live[r] != kLiveHole) {
        // Entries slide down in place, which works because w never passes r. The order is kept:
        // from A, hole, B the list becomes A, B, and B's index goes from 2 to 1. The mark is
        // masked off to get the address but stays in the moved entry.
        reinterpret_cast<Component*>(live[r] & ~kWaitsForStart)->liveIndex_[p] = static_cast<int>(w);
        // The row moves with its entry; otherwise a component would be called through the methods
        // of another type.
        rows[w] = rows[r];
        live[w++] = live[r];
      }
    }
    live.resize(w);
    rows.resize(w);
  }
  liveHasHoles_ = false;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::ActivateComponent(Component& c) {
  // Outside a frame, work that Awake/OnEnable asks for (destroys, scene loads) waits until they return.
  struct Depth {
    World& w;
    explicit Depth(World& world) : w(world) { ++w.callbackDepth_; }
    // Only the outermost level flushes: a component activated from within another's Awake leaves
    // the count above zero.
    ~Depth() {
      if (--w.callbackDepth_ == 0 && !w.inFrame_) w.FlushOutsideFrame();
    }
  } depth(*this);
  ActivateComponentNow(c);
}

// Gives fn the same footing as a lifecycle callback: destroys and direct loads it asks for are
// queued, and run once it returns unless a frame or an outer callback is still open.
void World::RunAsCallback(const std::function<void()>& fn) {
  ++callbackDepth_;
  fn();
  if (--callbackDepth_ == 0 && !inFrame_) FlushOutsideFrame();
}

void World::FlushOutsideFrame() {
  // The raised count stops DestroyNow, which counts too, from reaching zero and starting another
  // flush inside this one.
  ++callbackDepth_;
  ProcessDestroys(false);
  --callbackDepth_;
  // Loads come after the destroys, and only at the outermost level, since a load tears down whole
  // scenes.
  if (!pendingLoads_.empty() && callbackDepth_ == 0) ProcessSceneLoads();
}

void World::ActivateComponentNow(Component& c) {
  if (c.isDestroyed() || !c.owner_ || !c.owner_->activeInHierarchy()) return;
  if (!c.awoken_) {
    // Set before the call, so an activation nested inside Awake cannot run it a second time. Awake
    // needs only an active object: it runs for a disabled component too, as enabled_ is tested
    // further down.
    c.awoken_ = true;
    c.Awake();
    // Awake may switch the object or the component off.
    if (c.isDestroyed() || !c.owner_->activeInHierarchy()) return;
  }
  // onEnableCalled_ pairs each OnEnable with one OnDisable. It may be set already if Awake itself
  // caused a nested activation.
  if (!c.enabled_ || c.onEnableCalled_) return;
  c.onEnableCalled_ = true;
  if (c.receivesUpdates_) {
    static constexpr uint8_t kBits[kPhases] = {Component::kFixedUpdatePhase, Component::kUpdatePhase,
                                               Component::kLateUpdatePhase};
    const uint16_t row = PhaseCallRow(c);
    for (int p = 0; p < kPhases; ++p) {
      // Phases already listed are not listed twice, and phases in which the component was found to
      // do nothing are left out.
      if (c.liveIndex_[p] >= 0 || (c.idlePhases_ & kBits[p])) continue;
      c.liveIndex_[p] = static_cast<int>(live_[p].size());
      // The index stored above is the size before this push, which is the place the entry now
      // takes. Until Start has run, the entry carries the waiting mark.
      live_[p].push_back(reinterpret_cast<uintptr_t>(&c) | (c.started_ ? 0 : kWaitsForStart));
      liveCall_[p].push_back(row);
    }
  }
  // A component switched off and on again before its Start is still queued, and pendingStart_
  // keeps it from being queued twice.
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStarts_.emplace_back(&c);
  }
  // Comes last, so a component that disables itself in OnEnable has complete lists and flags for
  // DeactivateComponent to undo.
  c.OnEnable();
}

void World::DeactivateComponent(Component& c) {
  // Without an earlier OnEnable there is nothing to undo, so a second call does nothing.
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  for (int p = 0; p < kPhases; ++p) DropFromLive(c, p);
  c.OnDisable();
}

void World::OnComponentRemoved(Component& c) {
  // Live entries are raw addresses and must be gone before the component is freed. Phases dropped
  // earlier by DeactivateComponent are passed over.
  for (int p = 0; p < kPhases; ++p) DropFromLive(c, p);
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
}

void World::ActivateHierarchy(SceneObject& root) {
  if (!root.activeInHierarchy()) return;
  HierarchyActiveChanged(root, true);
}

void World::HierarchyActiveChanged(SceneObject& root, bool nowActive) {
  // Counts as one callback for the whole tree, so destroys asked for by any component in it wait
  // until the last one has been told.
  ++callbackDepth_;
  root.OnHierarchyActiveChanged(nowActive);
  if (--callbackDepth_ == 0 && !inFrame_) FlushOutsideFrame();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(std::move(name));
  // The object lives on the heap, so the reference stays good when its owning pointer moves to the
  // parent or the scene.
  SceneObject& ref = *obj;
  if (parent) parent->AdoptChild(std::move(obj));
  else
    activeScene_->AdoptRoot(std::move(obj));
  return ref;
}

void World::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->isDestroyed()) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error("{}: a transform cannot be destroyed; destroy its object instead",
               static_cast<Transform*>(obj)->owner()->name());
    return;
  }
  if (delaySeconds > 0) {
    // A delayed destroy marks nothing yet, so refs keep working until it is due. The due time is
    // in scaled game time: at a timeScale of 0 it does not come closer.
    pendingDestroys_.push_back({obj->life(), time_.time + delaySeconds});
    return;
  }
  // Refs read empty from now on; the object itself goes at the end of the frame.
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.MarkDestroyed();
    for (auto& c : o.components_) c->MarkDestroyed();
    for (auto& ch : o.children_) mark(*ch);
  };
  auto life = obj->life();
  if (auto* so = dynamic_cast<SceneObject*>(obj)) mark(*so);
  else
    obj->MarkDestroyed();
  // A negative due time means due at the next pass, whatever the clock says.
  pendingDestroys_.push_back({life, -1});
  if (!inFrame_ && callbackDepth_ == 0) ProcessDestroys(false);
}

// Does not wait for the end of the frame: the callbacks run and a scene object is detached from
// its owner before this returns.
void World::DestroyImmediate(Object* obj) {
  if (!obj) return;
  DestroyNow(obj);
}

void World::ProcessDestroys(bool all) {
  // OnDisable and OnDestroy may ask for more destroys, which the next round takes. After 16 rounds
  // the rest stays queued, so objects that keep destroying new ones cannot hold up the frame for
  // ever.
  for (int guard = 0; guard < 16 && !pendingDestroys_.empty(); ++guard) {
    std::vector<PendingDestroy> keep, now;
    for (auto& p : pendingDestroys_) {
      // The queue holds life records, not objects, so an entry whose object is already gone is
      // simply forgotten.
      if (!p.life->object) continue;
      // A delay of 2 asked for at time 10 is taken by the first pass that finds the time at 12 or
      // later.
      if (all || p.dueTime < 0 || p.dueTime <= time_.time) now.push_back(p);
      else
        keep.push_back(p);
    }
    // The queue is replaced before any callback runs, so new requests are added to it and not to
    // the list being walked.
    pendingDestroys_ = std::move(keep);
    if (now.empty()) break;
    // Tested again for each entry, since destroying one object can free a later one of the same
    // batch, such as its child.
    for (auto& p : now)
      if (p.life->object) DestroyNow(p.life->object);
  }
}

void World::DestroyNow(Object* obj) {
  // While the count is up, destroys asked for by the callbacks are queued instead of running
  // inside this one; the outermost call flushes them when no frame is running.
  ++callbackDepth_;
  DestroyNowGuarded(obj);
  if (--callbackDepth_ == 0 && !inFrame_) FlushOutsideFrame();
}

void World::DestroyNowGuarded(Object* obj) {
  if (auto* so = dynamic_cast<SceneObject*>(obj)) {
    DestroyObjectNow(so);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) {
    // A transform goes only with its whole object, so asking for it alone has no effect here.
    if (dynamic_cast<Transform*>(c) || !c->owner_) return;
    c->MarkDestroyed();
    DeactivateComponent(*c);
    // OnDisable has run by now, and OnDestroy follows only if Awake did: a component on an object
    // that was never active gets neither.
    if (c->awoken_) c->OnDestroy();
    OnComponentRemoved(*c);
    auto holder = c->owner_->DetachComponent(c);
    return;  // holder deletes it
  }
  obj->MarkDestroyed();
}

void World::DestroyObjectNow(SceneObject* obj) {
  // Mark first so OnDisable/OnDestroy see the whole hierarchy as going away.
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.MarkDestroyed();
    for (auto& c : o.components_) c->MarkDestroyed();
    for (auto& ch : o.children_) mark(*ch);
  };
  mark(*obj);
  // The whole tree goes inactive before the first OnDestroy, while parents and children are all
  // still attached.
  if (obj->activeInHierarchy()) obj->OnHierarchyActiveChanged(false);
  std::function<void(SceneObject&)> destroyCallbacks = [&](SceneObject& o) {
    for (auto& c : o.components_) {
      if (c->awoken_ && !dynamic_cast<Transform*>(c.get())) c->OnDestroy();
      OnComponentRemoved(*c);
    }
    // Parents are told before their children. Walking by index holds up when a callback adds a
    // child to this list.
    for (size_t i = 0; i < o.children_.size(); ++i) destroyCallbacks(*o.children_[i]);
  };
  destroyCallbacks(*obj);
  // Systems hear once per destroyed tree, with its top object, while the tree is still attached
  // and in memory.
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnObjectDestroyed(*obj);
  std::unique_ptr<SceneObject> holder;
  if (obj->parent_) holder = obj->parent_->DetachChild(obj);
  else if (obj->scene_)
    holder = obj->scene_->DetachRoot(obj);
  // Ownership has passed to the holder, so this frees the object with everything below it. It must
  // come after all callbacks and after the live entries, routines and invokes are dropped.
  holder.reset();
}

void World::DontDestroyOnLoad(SceneObject& obj) {
  SceneObject* root = obj.root();
  if (root != &obj) {
    Log::Warning("DontDestroyOnLoad only works for root objects; {} is moved with its root {}", obj.name(),
                 root->name());
  }
  Scene& p = persistentScene();
  // A root that is already in the persistent scene stays as it is, so calling this again does no
  // harm.
  if (root->scene_ == &p) return;
  root->dontDestroyOnLoad_ = true;
  if (root->scene_) {
    // The move is one of ownership: UnloadScenes keeps the persistent scene and empties the
    // others.
    auto holder = root->scene_->DetachRoot(root);
    if (holder) p.AdoptRoot(std::move(holder));
  }
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  // The world pose is handed on, so the copy stands where the original stands, whichever parent it
  // gets.
  return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
  // References inside the original are written as its own ids and mapped to the copies by walking both
  // hierarchies side by side; references outside keep pointing at their targets.
  SerialContext wctx;
  wctx.file = "copy of " + original.name();
  // An object with id 42 is written as "@42". On reading, resolveRef gives the copy if 42 is in
  // the map, and otherwise looks for the object that has that id.
  wctx.writeRef = [](const Object* o) -> std::string { return "@" + std::to_string(o->instanceId()); };
  Json record = ObjectIO::Write(original, wctx);
  record["name"] = original.name() + "(Clone)";

  SerialContext ctx;
  ctx.file = wctx.file;
  std::unique_ptr<SceneObject> obj = ObjectIO::Read(record, ctx);
  if (!obj) return nullptr;
  SceneObject* raw = obj.get();
  std::unordered_map<uint64_t, Object*> map;
  std::function<void(const SceneObject&, SceneObject&)> pair = [&](const SceneObject& a, SceneObject& b) {
    map[a.instanceId()] = &b;
    // Destroyed components are left out, and destroyed children below, so the i-th live one of the
    // original is matched with the i-th one of the copy.
    std::vector<const Component*> ca;
    for (const auto& c : a.components())
      if (!c->isDestroyed()) ca.push_back(c.get());
    for (size_t i = 0; i < ca.size() && i < b.components().size(); ++i)
      map[ca[i]->instanceId()] = b.components()[i].get();
    std::vector<const SceneObject*> ka;
    for (const auto& c : a.children())
      if (!c->isDestroyed()) ka.push_back(c.get());
    for (size_t i = 0; i < ka.size() && i < b.childCount(); ++i) pair(*ka[i], *b.child(i));
  };
  pair(original, *raw);
  ctx.resolveRef = [&map](std::string_view text, std::type_index) -> Object* {
    if (!text.starts_with("@")) return nullptr;
    uint64_t id = std::strtoull(std::string(text.substr(1)).c_str(), nullptr, 10);
    auto it = map.find(id);
    return it != map.end() ? it->second : Object::FindById(id);
  };
  raw->SetStaging(true);
  if (parent) parent->AdoptChild(std::move(obj));
  else
    activeScene_->AdoptRoot(std::move(obj));
  // The pose is in world space, so it can be set only once the parent is known.
  raw->transform().SetPositionAndRotation(position, rotation);
  ctx.RunDeferred();
  raw->SetStaging(false);
  // Activation comes after the parent, the pose and the deferred references, so the first
  // callbacks find a complete object.
  ActivateHierarchy(*raw);
  return raw;
}

SceneObject* World::Instantiate(const ObjectTemplate& tmpl, SceneObject* parent) {
  // Serves only to read the pose out of the record; the overload called at the end reads the whole
  // object with a context of its own.
  SerialContext probe;
  Vector3 pos;
  Quaternion rot;
  if (auto it = tmpl.root.find("position"); it != tmpl.root.end()) FieldIO<Vector3>::Read(*it, pos, probe);
  if (auto it = tmpl.root.find("rotation"); it != tmpl.root.end()) FieldIO<Quaternion>::Read(*it, rot, probe);
  if (parent) {
    // The template's pose is taken as relative to the parent, while the overload wants world
    // values. Under an unrotated, unscaled parent at (10, 0, 0), a position of (1, 0, 0) becomes
    // (11, 0, 0).
    pos = parent->transform().TransformPoint(pos);
    rot = parent->transform().rotation() * rot;
  }
  return Instantiate(tmpl, pos, rot, parent);
}

SceneObject* World::Instantiate(const ObjectTemplate& tmpl, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
  SerialContext ctx;
  ctx.file = tmpl.file.empty() ? tmpl.name() : tmpl.file;
  std::unique_ptr<SceneObject> obj = ObjectIO::Read(tmpl.root, ctx);
  if (!obj) return nullptr;
  SceneObject* raw = obj.get();
  std::vector<SceneObject*> roots{raw};
  // Paths in the template are resolved with the new object as the only root given, so they are
  // looked up in this copy.
  ctx.resolveRef = [&roots](std::string_view text, std::type_index wanted) -> Object* {
    return ObjectIO::ResolvePath(text, wanted, roots, false);
  };
  raw->SetStaging(true);
  if (parent) parent->AdoptChild(std::move(obj));
  else
    activeScene_->AdoptRoot(std::move(obj));
  raw->transform().SetPositionAndRotation(position, rotation);
  ctx.RunDeferred();
  raw->SetStaging(false);
  ActivateHierarchy(*raw);
  return raw;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
  // "a/b/c" splits into "a" and "b/c"; without a slash the first part is the whole text and the
  // rest is empty. Roots are tried before anything deeper, so a root wins over a nested object of
  // the same name.
  std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
  std::string_view rest = nameOrPath.size() > first.size() ? nameOrPath.substr(first.size() + 1) : "";
  for (Scene* s : loadedScenes())
    for (const auto& r : s->roots()) {
      if (!r->activeInHierarchy() || r->isDestroyed()) continue;
      if (r->name() == first) {
        SceneObject* o = rest.empty() ? r.get() : r->Find(rest);
        if (o && o->activeInHierarchy()) return o;
      }
    }
  // A path has to start at a root, so one that failed above is not searched for at other depths.
  if (nameOrPath.find('/') != std::string_view::npos) return nullptr;
  // A bare name matches any active object at any depth.
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
    // An inactive object hides everything below it, so the search does not go further down.
    if (!o.activeInHierarchy() || o.isDestroyed()) return nullptr;
    if (o.name() == nameOrPath) return &o;
    for (const auto& c : o.children())
      if (SceneObject* f = search(*c)) return f;
    return nullptr;
  };
  for (Scene* s : loadedScenes())
    for (const auto& r : s->roots())
      if (SceneObject* f = search(*r)) return f;
  return nullptr;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  // Goes depth first, parents before children and scene by scene; FindWithTag returns the first in
  // this order.
  std::function<void(SceneObject&)> search = [&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (const auto& c : o.children()) search(*c);
  };
  for (Scene* s : loadedScenes())
    for (const auto& r : s->roots()) search(*r);
  return out;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

size_t World::ObjectCount() const {
  // Inactive objects count as well, and so do those in the persistent scene.
  std::function<size_t(const SceneObject&)> count = [&](const SceneObject& o) {
    size_t n = 1;
    for (const auto& c : o.children()) n += count(*c);
    return n;
  };
  size_t n = 0;
  for (Scene* s : loadedScenes())
    for (const auto& r : s->roots()) n += count(*r);
  return n;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& World::persistentScene() {
  if (!persistentScene_) {
    auto s = std::make_unique<Scene>(*this, kPersistentSceneName, -1);
    persistentScene_ = s.get();
    // Added at the back, while LoadSceneFromJson inserts at the front, so searches reach a newly
    // loaded scene before this one.
    scenes_.push_back(std::move(s));
  }
  return *persistentScene_;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

bool World::LoadBuildList(const std::string& path) {
  Json j;
  if (!Assets::ReadJsonFile(path, j)) return false;
  // The file may be the array itself or an object that holds it under "scenes".
  const Json* list = &j;
  if (j.is_object()) {
    auto it = j.find("scenes");
    if (it == j.end()) {
      Log::Error("{}: expected {{\"scenes\": [names...]}}", path);
      return false;
    }
    list = &*it;
  }
  if (!list->is_array()) {
    Log::Error("{}: the scene list must be an array of names", path);
    return false;
  }
  // A refused entry keeps its place (empty, never loadable) so the scenes after it keep their build index.
  // Entries are described by index and kind only: the node itself may be huge or deeply nested.
  std::vector<std::string> names;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& n = (*list)[i];
    // The empty name is added first and filled in only if the entry passes: "Menu", 5, "Level"
    // becomes "Menu", "", "Level", and "Level" keeps index 2.
    names.emplace_back();
    if (!n.is_string()) {
      Log::Error("{}: scene entry {} is not a name but {}; it cannot be loaded", path, i, n.type_name());
      continue;
    }
    const std::string& name = n.get_ref<const std::string&>();
    if (!Assets::IsSafeName(name)) {
      Log::Error("{}: scene entry {} (\"{}\") is not a relative name inside the assets folder; it cannot be loaded",
                 path, i, std::string_view(name).substr(0, 80));
      continue;
    }
    names.back() = name;
  }
  // Assigned only at the end, so a file refused above leaves the earlier list in place.
  buildList_ = std::move(names);
  return true;
}

int World::BuildIndexOf(std::string_view name) const {
  if (name.empty()) return -1;  // the place of a refused entry
  // If a name is listed twice, the first place counts.
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

bool World::ScenePath(int buildIndex, std::string& path) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index {} is not in the build list ({} scenes)", buildIndex, buildList_.size());
    return false;
  }
  // Build lists set from code are checked here too: a scene file always lies inside the assets folder.
  const std::string& name = buildList_[static_cast<size_t>(buildIndex)];
  if (!Assets::IsSafeName(name)) {
    Log::Error("Scene with build index {} has no loadable name in the build list", buildIndex);
    return false;
  }
  // The path is written only on success: the name "Menu" asks Assets for "scenes/Menu.json".
  path = Assets::PathOf("scenes/" + name + ".json");
  return true;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index {} is not in the build list ({} scenes)", buildIndex, buildList_.size());
    return;
  }
  // The null operation is what marks a direct load; ProcessSceneLoads tells the two kinds apart by
  // it.
  pendingLoads_.push_back({buildIndex, nullptr, {}, false});
  if (!inFrame_ && callbackDepth_ == 0) ProcessSceneLoads();
}

void World::LoadScene(std::string_view name) {
  int i = BuildIndexOf(name);
  if (i < 0) {
    Log::Error("Scene \"{}\" is not in the build list", name);
    return;
  }
  LoadScene(i);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  if (std::string path; !ScenePath(buildIndex, path)) {
    // A load that cannot start comes back finished and failed and is not queued, so a caller
    // waiting on isDone does not wait for ever.
    op->failed = true;
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  op->sceneName = buildList_[static_cast<size_t>(buildIndex)];
  // Unlike LoadScene, this does not process the queue at once, even outside a frame: a background
  // load moves on one stage at a time as ProcessSceneLoads is called.
  pendingLoads_.push_back({buildIndex, op, {}, false});
  return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  int i = BuildIndexOf(name);
  if (i < 0) {
    Log::Error("Scene \"{}\" is not in the build list", name);
    auto op = std::make_shared<AsyncOperation>();
    op->failed = op->isDone = true;
    return op;
  }
  return LoadSceneAsync(i);
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  // A direct load wins over everything queued before it.
  for (size_t i = 0; i < pendingLoads_.size(); ++i) {
    PendingLoad& p = pendingLoads_[i];
    if (!p.op) {
      int index = p.buildIndex;
      // Background loads queued before the direct one end as failed, those after it stay. With
      // background A, direct B and background C queued, A fails, B loads and C waits.
      for (size_t k = 0; k <= i; ++k)
        if (pendingLoads_[k].op) {
          pendingLoads_[k].op->failed = true;
          pendingLoads_[k].op->isDone = true;
        }
      // The entries go before the load starts, because callbacks of the new scene may add to this
      // queue. That ends the life of p, which is why its index was copied.
      pendingLoads_.erase(pendingLoads_.begin(), pendingLoads_.begin() + static_cast<long>(i) + 1);
      LoadSceneNow(index);
      return;
    }
  }
  // Background loads: read the file on the first frame, then hold at 0.9 until activation is allowed.
  PendingLoad& p = pendingLoads_.front();
  if (!p.parsed) {
    p.parsed = true;
    if (!ScenePath(p.buildIndex, p.file) || !Assets::ReadJsonFile(p.file, p.json)) p.json = Json::object();
    p.op->progress = 0.9f;
    // Returning here leaves the caller at least until the next pass to see the progress and hold
    // the activation back.
    return;
  }
  // Only the front of the queue is looked at, so a load that is held back also holds those behind
  // it, until a direct load clears it away.
  if (!p.op->allowSceneActivation) return;
  // Everything still needed is taken out of the entry before it is erased, and the load comes
  // after that, since its callbacks may change the queue.
  auto op = p.op;
  Json json = std::move(p.json);
  int index = p.buildIndex;
  std::string file = std::move(p.file);
  pendingLoads_.erase(pendingLoads_.begin());
  LoadSceneFromJson(json, buildList_[static_cast<size_t>(index)], index, file);
  // Reported after the new scene's objects have been activated, so listeners of completed run with
  // the new scene in place.
  op->progress = 1;
  op->isDone = true;
  op->completed.Raise(*op);
}

Scene* World::LoadSceneNow(int buildIndex) {
  std::string path;
  Json j;
  // The file is found and parsed before anything is unloaded, so a missing or broken one leaves
  // the current scene running.
  if (!ScenePath(buildIndex, path) || !Assets::ReadJsonFile(path, j)) return nullptr;
  return LoadSceneFromJson(j, buildList_[static_cast<size_t>(buildIndex)], buildIndex, path);
}

void World::UnloadScenes() {
  std::vector<std::unique_ptr<Scene>> keep;
  for (auto& s : scenes_) {
    if (s.get() == persistentScene_) {
      keep.push_back(std::move(s));
      continue;
    }
    while (!s->roots_.empty()) DestroyObjectNow(s->roots_.back().get());
  }
  scenes_ = std::move(keep);
  // Drops queued destroys whose objects went with their scenes; those for objects in the
  // persistent scene stay and still come due.
  pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                        [](const PendingDestroy& p) { return !p.life->object; }),
                         pendingDestroys_.end());
  // The destroyed components left holes in the live lists; closing them now lets the new scene's
  // components follow directly after the survivors.
  CompactLive();
}

Scene* World::LoadSceneFromJson(const Json& json, std::string name, int buildIndex, const std::string& file) {
  // What is not a scene at all replaces nothing; bad records inside one are skipped as they are read.
  SerialContext ctx;
  ctx.file = file;
  const Json* objects = nullptr;
  std::string inputScript;
  if (!json.is_object()) {
    ctx.Error("a scene file must hold an object with \"objects\"");
    return nullptr;
  }
  // A scene without "objects" is accepted and loads empty; only a value of the wrong kind is
  // refused.
  if (auto it = json.find("objects"); it != json.end()) {
    if (!it->is_array()) {
      ctx.Error("\"objects\" must be a list");
      return nullptr;
    }
    objects = &*it;
  }
  if (auto it = json.find("inputScript"); it != json.end()) {
    if (!it->is_string()) {
      ctx.Error("\"inputScript\" must be the name of an input script");
      return nullptr;
    }
    inputScript = it->get<std::string>();
  }

  UnloadScenes();
  auto scene = std::make_unique<Scene>(*this, std::move(name), buildIndex);
  Scene* s = scene.get();
  s->inputScript_ = std::move(inputScript);
  scenes_.insert(scenes_.begin(), std::move(scene));
  // The scene this pointed to may have just been freed, so it is set before any callback can
  // create objects in the active scene.
  activeScene_ = s;
  std::vector<SceneObject*> roots;
  if (objects) {
    for (const Json& rec : *objects) {
      auto obj = ObjectIO::Read(rec, ctx);
      if (!obj) continue;
      // Staged before the scene adopts it, and kept so while the remaining roots are read and the
      // references are filled in.
      obj->SetStaging(true);
      roots.push_back(obj.get());
      s->AdoptRoot(std::move(obj));
    }
  }
  ctx.resolveRef = [&roots](std::string_view text, std::type_index wanted) -> Object* {
    return ObjectIO::ResolvePath(text, wanted, roots, true);
  };
  // Runs when all roots are in the list, so a reference may name an object that comes later in the
  // file.
  ctx.RunDeferred();
  // A pass of its own before the activation, so the first root's Awake already finds the others
  // out of staging.
  for (SceneObject* r : roots) r->SetStaging(false);
  for (SceneObject* r : roots)
    if (Alive(r)) ActivateHierarchy(*r);
  // Raised after the roots have been activated, so listeners see the scene with Awake and OnEnable
  // done; Start follows in the next step.
  sceneLoaded.Raise(*s);
  return s;
}

}  // namespace engine
