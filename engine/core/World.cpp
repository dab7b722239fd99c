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
}  // namespace

struct World::RoutineEntry {
  uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<ObjectLife> ownerLife;
  WaitKind kind = WaitKind::None;
  double due = 0;
  std::function<bool()> predicate;
  uint64_t waitingFor = 0;
  int64_t filedFrame = -1;  // frame in which it was filed; frame waits resume on a later frame
  uint64_t seq = 0;         // bumped on every filing; bucket entries with an older stamp are stale
  bool stopped = false;
  bool running = false;
};

struct World::InvokeEntry {
  Component* owner = nullptr;
  std::shared_ptr<ObjectLife> ownerLife;
  std::string name;
  std::function<void()> fn;
  double due = 0;
  double repeat = -1;
  bool cancelled = false;
};

// ---------------------------------------------------------------------------------------------
// Construction

World::World() {
  previous_ = g_current;
  g_current = this;
  auto scene = std::make_unique<Scene>(*this, "Untitled", -1);
  activeScene_ = scene.get();
  scenes_.push_back(std::move(scene));
}

World::~World() {
  // Tear down with callbacks, as a scene unload does, so components can release what they hold.
  inFrame_ = true;
  for (auto& s : scenes_) {
    while (!s->roots_.empty()) DestroyObjectNow(s->roots_.back().get());
  }
  for (auto& [id, e] : routines_)
    if (e->handle) e->handle.destroy();
  routines_.clear();
  scenes_.clear();
  systemOrder_.clear();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  if (!g_current) {
    // Game code that runs with no world (static helpers in tools) gets one that lives for the process.
    static World* fallback = new World();
    return *fallback;
  }
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------------------------------------
// The frame, in the order things happen.

void World::Step(float realDeltaSeconds) {
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
  World* saved = g_current;
  g_current = this;
  inFrame_ = true;

  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = realDeltaSeconds;
  t.unscaledTime += realDeltaSeconds;
  t.realtimeSinceStartup += realDeltaSeconds;
  float capped = std::min(realDeltaSeconds, t.maximumDeltaTime);
  float frameDelta = capped * t.timeScale;
  t.time += frameDelta;
  t.deltaTime = frameDelta;
  t.smoothDeltaTime = t.smoothDeltaTime == 0 ? frameDelta : t.smoothDeltaTime * 0.8f + frameDelta * 0.2f;

  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameStart();

  // 1. Fixed steps as scaled time accumulates.
  RunPendingStarts();
  fixedAccumulator_ += frameDelta;
  double frameTime = t.time;
  while (t.fixedDeltaTime > 0 && fixedAccumulator_ >= t.fixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    RunFixedStep();
  }
  t.time = frameTime;
  t.deltaTime = frameDelta;

  // 2. Update, then routines waiting a frame, seconds or a condition, then invokes.
  RunPendingStarts();
  CallOnLive(&Component::Update);
  ResumeRoutines(WaitKind::NextFrame);
  RunInvokes();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->AfterUpdate();

  // 3. LateUpdate, drawing, end of frame.
  CallOnLive(&Component::LateUpdate);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->Render();
  ResumeRoutines(WaitKind::EndOfFrame);

  // 4. Deferred destroys and scene changes.
  ProcessDestroys(false);
  CompactLive();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameEnd();
  ProcessSceneLoads();

  inFrame_ = false;
  g_current = saved ? saved : this;
}

void World::Run(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void World::RunFixedStep() {
  TimeState& t = time_;
  t.inFixedTimeStep = true;
  t.deltaTime = t.fixedDeltaTime;
  t.fixedTime += t.fixedDeltaTime;
  t.time = t.fixedTime;
  CallOnLive(&Component::FixedUpdate);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->FixedStep(t.fixedDeltaTime);
  ResumeRoutines(WaitKind::FixedStep);
  t.inFixedTimeStep = false;
}

void World::RunPendingStarts() {
  // Start may create components that also need starting; run until none is left.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->pendingStart_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::CallOnLive(void (Component::*fn)()) {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (!c || !c->started_ || c->isDestroyed()) continue;
    (c->*fn)();
  }
}

void World::CompactLive() {
  if (!liveHasHoles_) return;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (live_[r]) {
      live_[r]->liveIndex_ = static_cast<int>(w);
      live_[w++] = live_[r];
    }
  }
  live_.resize(w);
  liveHasHoles_ = false;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::ActivateComponent(Component& c) {
  // Outside a frame, work that Awake/OnEnable asks for (destroys, scene loads) waits until they return.
  struct Depth {
    World& w;
    explicit Depth(World& world) : w(world) { ++w.callbackDepth_; }
    ~Depth() {
      if (--w.callbackDepth_ == 0 && !w.inFrame_) w.FlushOutsideFrame();
    }
  } depth(*this);
  ActivateComponentNow(c);
}

void World::FlushOutsideFrame() {
  ++callbackDepth_;
  ProcessDestroys(false);
  --callbackDepth_;
  if (!pendingLoads_.empty() && callbackDepth_ == 0) ProcessSceneLoads();
}

void World::ActivateComponentNow(Component& c) {
  if (c.isDestroyed() || !c.owner_ || !c.owner_->activeInHierarchy()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may switch the object or the component off.
    if (c.isDestroyed() || !c.owner_->activeInHierarchy()) return;
  }
  if (!c.enabled_ || c.onEnableCalled_) return;
  c.onEnableCalled_ = true;
  if (c.receivesUpdates_ && c.liveIndex_ < 0) {
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
  }
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStarts_.emplace_back(&c);
  }
  c.OnEnable();
}

void World::DeactivateComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  if (c.liveIndex_ >= 0) {
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
    c.liveIndex_ = -1;
    liveHasHoles_ = true;
  }
  c.OnDisable();
}

void World::OnComponentRemoved(Component& c) {
  if (c.liveIndex_ >= 0) {
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
    c.liveIndex_ = -1;
    liveHasHoles_ = true;
  }
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
}

void World::ActivateHierarchy(SceneObject& root) {
  if (!root.activeInHierarchy()) return;
  ++callbackDepth_;
  root.OnHierarchyActiveChanged(true);
  if (--callbackDepth_ == 0 && !inFrame_) FlushOutsideFrame();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *obj;
  if (parent) parent->AdoptChild(std::move(obj));
  else activeScene_->AdoptRoot(std::move(obj));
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
  else obj->MarkDestroyed();
  pendingDestroys_.push_back({life, -1});
  if (!inFrame_ && callbackDepth_ == 0) ProcessDestroys(false);
}

void World::DestroyImmediate(Object* obj) {
  if (!obj) return;
  DestroyNow(obj);
}

void World::ProcessDestroys(bool all) {
  for (int guard = 0; guard < 16 && !pendingDestroys_.empty(); ++guard) {
    std::vector<PendingDestroy> keep, now;
    for (auto& p : pendingDestroys_) {
      if (!p.life->object) continue;
      if (all || p.dueTime < 0 || p.dueTime <= time_.time) now.push_back(p);
      else keep.push_back(p);
    }
    pendingDestroys_ = std::move(keep);
    if (now.empty()) break;
    for (auto& p : now)
      if (p.life->object) DestroyNow(p.life->object);
  }
}

void World::DestroyNow(Object* obj) {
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
    if (dynamic_cast<Transform*>(c) || !c->owner_) return;
    c->MarkDestroyed();
    DeactivateComponent(*c);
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
  if (obj->activeInHierarchy()) obj->OnHierarchyActiveChanged(false);
  std::function<void(SceneObject&)> destroyCallbacks = [&](SceneObject& o) {
    for (auto& c : o.components_) {
      if (c->awoken_ && !dynamic_cast<Transform*>(c.get())) c->OnDestroy();
      OnComponentRemoved(*c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) destroyCallbacks(*o.children_[i]);
  };
  destroyCallbacks(*obj);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnObjectDestroyed(*obj);
  std::unique_ptr<SceneObject> holder;
  if (obj->parent_) holder = obj->parent_->DetachChild(obj);
  else if (obj->scene_) holder = obj->scene_->DetachRoot(obj);
  holder.reset();
}

void World::DontDestroyOnLoad(SceneObject& obj) {
  SceneObject* root = obj.root();
  if (root != &obj) {
    Log::Warning("DontDestroyOnLoad only works for root objects; {} is moved with its root {}", obj.name(),
                 root->name());
  }
  Scene& p = persistentScene();
  if (root->scene_ == &p) return;
  root->dontDestroyOnLoad_ = true;
  if (root->scene_) {
    auto holder = root->scene_->DetachRoot(root);
    if (holder) p.AdoptRoot(std::move(holder));
  }
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
  // References inside the original are written as its own ids and mapped to the copies by walking both
  // hierarchies side by side; references outside keep pointing at their targets.
  SerialContext wctx;
  wctx.file = "copy of " + original.name();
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
  else activeScene_->AdoptRoot(std::move(obj));
  raw->transform().SetPositionAndRotation(position, rotation);
  ctx.RunDeferred();
  raw->SetStaging(false);
  ActivateHierarchy(*raw);
  return raw;
}

SceneObject* World::Instantiate(const ObjectTemplate& tmpl, SceneObject* parent) {
  SerialContext probe;
  Vector3 pos;
  Quaternion rot;
  if (auto it = tmpl.root.find("position"); it != tmpl.root.end()) FieldIO<Vector3>::Read(*it, pos, probe);
  if (auto it = tmpl.root.find("rotation"); it != tmpl.root.end()) FieldIO<Quaternion>::Read(*it, rot, probe);
  if (parent) {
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
  ctx.resolveRef = [&roots](std::string_view text, std::type_index wanted) -> Object* {
    return ObjectIO::ResolvePath(text, wanted, roots, false);
  };
  raw->SetStaging(true);
  if (parent) parent->AdoptChild(std::move(obj));
  else activeScene_->AdoptRoot(std::move(obj));
  raw->transform().SetPositionAndRotation(position, rotation);
  ctx.RunDeferred();
  raw->SetStaging(false);
  ActivateHierarchy(*raw);
  return raw;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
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
  if (nameOrPath.find('/') != std::string_view::npos) return nullptr;
  // A bare name matches any active object at any depth.
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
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
// Routines

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine threw and was stopped: {}", e.what());
  } catch (...) {
    Log::Error("A routine threw and was stopped");
  }
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.owner_ || !owner.owner_->activeInHierarchy() || owner.isDestroyed()) {
    Log::Warning("{}: a routine could not start because the object is inactive",
                 owner.owner_ ? owner.owner_->name() : "?");
    h.destroy();
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = ++nextRoutineId_;
  e->handle = h;
  e->owner = &owner;
  e->ownerLife = owner.life();
  uint64_t id = e->id;
  routines_.emplace(id, std::move(e));
  routinesByOwner_[&owner].push_back(id);
  ResumeRoutine(id);  // runs to its first wait at once
  return {id};
}

void World::ResumeRoutine(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineEntry& e = *it->second;
  if (e.stopped || e.running) return;
  e.running = true;
  e.kind = WaitKind::None;
  uint64_t outer = runningRoutine_;
  runningRoutine_ = id;
  e.handle.resume();
  runningRoutine_ = outer;
  // The entry may have been stopped while it ran; it is still in the table because running was set.
  it = routines_.find(id);
  RoutineEntry& after = *it->second;
  after.running = false;
  if (after.stopped || after.handle.done()) {
    FinishRoutine(id);
    return;
  }
  FileRoutine(after);
}

void World::FileRoutine(RoutineEntry& e) {
  WaitState w = std::move(e.handle.promise().wait);
  e.handle.promise().wait = {};
  e.kind = w.kind;
  e.predicate = std::move(w.predicate);
  e.waitingFor = w.routine;
  e.filedFrame = time_.frameCount;
  e.seq = ++nextFileSeq_;
  if (e.kind == WaitKind::None) e.kind = WaitKind::NextFrame;
  if (e.kind == WaitKind::Routine && !routines_.count(e.waitingFor)) e.kind = WaitKind::NextFrame;
  Filed f{e.id, e.seq};
  switch (e.kind) {
    case WaitKind::Seconds:
      e.due = time_.time + w.amount;
      waitScaled_.push_back({e.due, e.id, e.seq});
      std::push_heap(waitScaled_.begin(), waitScaled_.end(), std::greater<>());
      break;
    case WaitKind::RealSeconds:
      e.due = time_.unscaledTime + w.amount;
      waitReal_.push_back({e.due, e.id, e.seq});
      std::push_heap(waitReal_.begin(), waitReal_.end(), std::greater<>());
      break;
    case WaitKind::NextFrame: waitFrame_.push_back(f); break;
    case WaitKind::FixedStep: waitFixed_.push_back(f); break;
    case WaitKind::EndOfFrame: waitEnd_.push_back(f); break;
    case WaitKind::Until:
    case WaitKind::While: waitCondition_.push_back(f); break;
    default: break;  // waiting for another routine: woken by FinishRoutine
  }
}

void World::FinishRoutine(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineEntry& e = *it->second;
  if (e.handle) e.handle.destroy();
  if (auto o = routinesByOwner_.find(e.owner); o != routinesByOwner_.end()) {
    auto& ids = o->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (ids.empty()) routinesByOwner_.erase(o);
  }
  routines_.erase(it);
  // Wake routines that waited for this one.
  std::vector<uint64_t> waiters;
  for (auto& [wid, w] : routines_)
    if (w->kind == WaitKind::Routine && w->waitingFor == id) waiters.push_back(wid);
  std::sort(waiters.begin(), waiters.end());
  for (uint64_t wid : waiters) ResumeRoutine(wid);
}

void World::ResumeRoutines(WaitKind phase) {
  std::vector<uint64_t> due;
  auto valid = [&](uint64_t id, uint64_t seq) -> RoutineEntry* {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second->seq != seq || it->second->stopped || it->second->running) return nullptr;
    return it->second.get();
  };
  auto takeAll = [&](std::vector<Filed>& bucket) {
    std::vector<Filed> list;
    list.swap(bucket);
    for (const Filed& f : list)
      if (valid(f.id, f.seq)) due.push_back(f.id);
  };
  auto popDue = [&](std::vector<Timed>& heap, double now) {
    while (!heap.empty() && heap.front().due <= now + 1e-9) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      Timed t = heap.back();
      heap.pop_back();
      if (valid(t.id, t.seq)) due.push_back(t.id);
    }
  };
  if (phase == WaitKind::FixedStep) {
    takeAll(waitFixed_);
  } else if (phase == WaitKind::EndOfFrame) {
    takeAll(waitEnd_);
  } else {
    std::vector<Filed> keep;
    std::vector<Filed> frames;
    frames.swap(waitFrame_);
    for (const Filed& f : frames) {
      RoutineEntry* e = valid(f.id, f.seq);
      if (!e) continue;
      if (e->filedFrame < time_.frameCount) due.push_back(f.id);
      else keep.push_back(f);
    }
    std::vector<Filed> conds;
    conds.swap(waitCondition_);
    for (const Filed& f : conds) {
      RoutineEntry* e = valid(f.id, f.seq);
      if (!e) continue;
      bool ready = e->filedFrame < time_.frameCount &&
                   (!e->predicate || (e->kind == WaitKind::Until ? e->predicate() : !e->predicate()));
      if (ready) due.push_back(f.id);
      else keep.push_back(f);
    }
    popDue(waitScaled_, time_.time);
    popDue(waitReal_, time_.unscaledTime);
    for (const Filed& f : keep) {
      RoutineEntry& e = *routines_[f.id];
      (e.kind == WaitKind::NextFrame ? waitFrame_ : waitCondition_).push_back(f);
    }
  }
  std::sort(due.begin(), due.end());  // in start order
  for (uint64_t id : due) {
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    RoutineEntry& e = *it->second;
    if (!e.ownerLife || !e.ownerLife->object || e.ownerLife->destroyed) {
      StopRoutine({id});
      continue;
    }
    ResumeRoutine(id);
  }
}

void World::StopRoutine(RoutineHandle h) {
  auto it = routines_.find(h.id);
  if (it == routines_.end()) return;
  it->second->stopped = true;
  if (!it->second->running) FinishRoutine(h.id);
}

void World::StopRoutinesOf(const Component& owner) {
  auto o = routinesByOwner_.find(&owner);
  if (o == routinesByOwner_.end()) return;
  std::vector<uint64_t> ids = o->second;
  for (uint64_t id : ids) StopRoutine({id});
}

bool World::IsRoutineRunning(RoutineHandle h) const {
  auto it = routines_.find(h.id);
  return it != routines_.end() && !it->second->stopped;
}

size_t World::RoutineCount() const { return routines_.size(); }

// ---------------------------------------------------------------------------------------------
// Invokes

void World::AddInvoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn) {
  if (!fn) {
    if (!TypeRegistry::Get().FindMethod(typeid(owner), name)) {
      Log::Error("{}: Invoke of \"{}\": no such method on {}", owner.owner_ ? owner.owner_->name() : "?", name,
                 owner.TypeName());
      return;
    }
  }
  if (repeat == 0) repeat = -1;
  auto e = std::make_unique<InvokeEntry>();
  e->owner = &owner;
  e->ownerLife = owner.life();
  e->name = std::move(name);
  e->fn = std::move(fn);
  e->due = time_.time + std::max(0.0, delay);
  e->repeat = repeat;
  invokes_.push_back(std::move(e));
}

void World::RunInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
    InvokeEntry* e = invokes_[i].get();
    if (e->cancelled || !e->ownerLife->object || e->ownerLife->destroyed) {
      e->cancelled = true;
      continue;
    }
    if (time_.time + 1e-9 < e->due) continue;
    Component* c = e->owner;
    if (!c->owner_ || !c->owner_->activeInHierarchy()) continue;
    if (e->repeat > 0) e->due += e->repeat;
    else e->cancelled = true;
    if (e->fn) {
      auto fn = e->fn;  // the entry may be cancelled from inside
      fn();
    } else {
      c->CallMethod(e->name);
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& e) { return e->cancelled; }),
                 invokes_.end());
}

void World::CancelInvokes(const Component& owner, const std::string* name) {
  for (auto& e : invokes_)
    if (e->owner == &owner && (!name || e->name == *name)) e->cancelled = true;
}

bool World::IsInvoking(const Component& owner, const std::string& name) const {
  for (const auto& e : invokes_)
    if (e->owner == &owner && !e->cancelled && e->name == name) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& World::persistentScene() {
  if (!persistentScene_) {
    auto s = std::make_unique<Scene>(*this, kPersistentSceneName, -1);
    persistentScene_ = s.get();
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
  std::vector<std::string> names;
  for (const Json& n : *list) {
    if (!n.is_string()) {
      Log::Error("{}: scene entries must be names, found {}", path, n.dump());
      continue;
    }
    names.push_back(n.get<std::string>());
  }
  buildList_ = std::move(names);
  return true;
}

int World::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string World::ScenePath(int buildIndex) const {
  return Assets::PathOf("scenes/" + buildList_[static_cast<size_t>(buildIndex)] + ".json");
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index {} is not in the build list ({} scenes)", buildIndex, buildList_.size());
    return;
  }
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
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index {} is not in the build list ({} scenes)", buildIndex, buildList_.size());
    op->failed = true;
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  op->sceneName = buildList_[static_cast<size_t>(buildIndex)];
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
      for (size_t k = 0; k <= i; ++k)
        if (pendingLoads_[k].op) {
          pendingLoads_[k].op->failed = true;
          pendingLoads_[k].op->isDone = true;
        }
      pendingLoads_.erase(pendingLoads_.begin(), pendingLoads_.begin() + static_cast<long>(i) + 1);
      LoadSceneNow(index);
      return;
    }
  }
  // Background loads: read the file on the first frame, then hold at 0.9 until activation is allowed.
  PendingLoad& p = pendingLoads_.front();
  if (!p.parsed) {
    p.parsed = true;
    if (!Assets::ReadJsonFile(ScenePath(p.buildIndex), p.json)) p.json = Json::object();
    p.op->progress = 0.9f;
    return;
  }
  if (!p.op->allowSceneActivation) return;
  auto op = p.op;
  Json json = std::move(p.json);
  int index = p.buildIndex;
  pendingLoads_.erase(pendingLoads_.begin());
  LoadSceneFromJson(json, buildList_[static_cast<size_t>(index)], index, ScenePath(index));
  op->progress = 1;
  op->isDone = true;
  op->completed.Raise(*op);
}

Scene* World::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index {} is not in the build list ({} scenes)", buildIndex, buildList_.size());
    return nullptr;
  }
  Json j;
  std::string path = ScenePath(buildIndex);
  if (!Assets::ReadJsonFile(path, j)) j = Json::object();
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
  pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                        [](const PendingDestroy& p) { return !p.life->object; }),
                         pendingDestroys_.end());
  CompactLive();
}

Scene* World::LoadSceneFromJson(const Json& json, std::string name, int buildIndex, const std::string& file) {
  UnloadScenes();
  auto scene = std::make_unique<Scene>(*this, std::move(name), buildIndex);
  Scene* s = scene.get();
  scenes_.insert(scenes_.begin(), std::move(scene));
  activeScene_ = s;

  SerialContext ctx;
  ctx.file = file;
  const Json* objects = nullptr;
  if (json.is_object()) {
    if (auto it = json.find("objects"); it != json.end()) {
      if (it->is_array()) objects = &*it;
      else ctx.Error("\"objects\" must be a list");
    }
  } else {
    ctx.Error("a scene file must hold an object with \"objects\"");
  }
  std::vector<SceneObject*> roots;
  if (objects) {
    for (const Json& rec : *objects) {
      auto obj = ObjectIO::Read(rec, ctx);
      if (!obj) continue;
      obj->SetStaging(true);
      roots.push_back(obj.get());
      s->AdoptRoot(std::move(obj));
    }
  }
  ctx.resolveRef = [&roots](std::string_view text, std::type_index wanted) -> Object* {
    return ObjectIO::ResolvePath(text, wanted, roots, true);
  };
  ctx.RunDeferred();
  for (SceneObject* r : roots) r->SetStaging(false);
  for (SceneObject* r : roots)
    if (Alive(r)) ActivateHierarchy(*r);
  sceneLoaded.Raise(*s);
  return s;
}

}  // namespace engine
