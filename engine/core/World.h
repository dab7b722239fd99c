#pragma once
// The running game: scenes, time, the frame loop, routines and deferred work. The frame's order is
// in World::Step, top to bottom.
#include <algorithm>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace engine {

class ObjectTemplate;

// Engine services that take part in the frame (physics, drawing, audio, the main-thread queue).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnFrameStart() {}           // before any fixed step
  virtual void FixedStep(float /*dt*/) {}  // after every FixedUpdate of a step
  virtual void AfterUpdate() {}            // after Update and the frame's routines, before LateUpdate
  virtual void Render() {}                 // after LateUpdate
  virtual void OnFrameEnd() {}             // after deferred destroys
  virtual void OnObjectDestroyed(SceneObject&) {}
  // Systems run in ascending order (equal orders in the order they were added); the frame's drawing
  // comes last so it sees what other systems prepared for the frame.
  virtual int order() const { return 0; }
};

// Background scene load: progress, held activation, done.
class AsyncOperation {
 public:
  float progress = 0;  // stops at 0.9 while activation is held
  bool isDone = false;
  bool allowSceneActivation = true;
  int buildIndex = -1;
  std::string sceneName;
  bool failed = false;
  Event<AsyncOperation&> completed;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code reaches through the static helpers; the newest live world.
  static World& Current();
  static World* CurrentOrNull();

  // ---- the frame ----
  // Runs one frame of `realDeltaSeconds` of wall time.
  void Step(float realDeltaSeconds);
  // Runs `frames` frames of `frameSeconds` each.
  void Run(int frames, float frameSeconds);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Random& random() { return random_; }
  bool inFrame() const { return inFrame_; }

  // ---- objects ----
  SceneObject& CreateObject(std::string name = "GameObject", SceneObject* parent = nullptr);
  void Destroy(Object* obj, float delaySeconds = 0);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(SceneObject& obj);
  // Runs `fn` as one callback: outside a frame, the destroys and scene loads it asks for wait until it
  // returns, so input delivered between frames never frees the widget whose handler is running.
  void RunAsCallback(const std::function<void()>& fn);
  // Copies a live object's hierarchy; references inside it point at the copies.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                           SceneObject* parent = nullptr);
  SceneObject* Instantiate(const ObjectTemplate& tmpl, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const ObjectTemplate& tmpl, Vector3 position, Quaternion rotation,
                           SceneObject* parent = nullptr);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  SceneObject* Find(std::string_view nameOrPath) const;  // active objects only
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
  size_t ObjectCount() const;  // every object of every loaded scene

  // ---- scenes ----
  // The build list: scene names by build index (assets/scenes/build.json).
  bool LoadBuildList(const std::string& path);
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene();
  std::vector<Scene*> loadedScenes() const;
  // Replaces every loaded scene except the persistent one, at the end of the frame.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Loads a scene file now, replacing the loaded scenes (set-up code and tests). A file that is missing,
  // unreadable or not a scene replaces nothing: null, with a line naming the file.
  Scene* LoadSceneNow(int buildIndex);
  Scene* LoadSceneFromJson(const Json& json, std::string name, int buildIndex, const std::string& file = "");
  Event<Scene&> sceneLoaded;

  // ---- systems ----
  template <class T>
  T& GetOrAddSystem() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    auto at = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), sys.get(),
                               [](const WorldSystem* a, const WorldSystem* b) { return a->order() < b->order(); });
    systemOrder_.insert(at, sys.get());
    systems_.emplace(typeid(T), std::move(sys));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // ---- routines and invokes (used by Component; kept in RoutineScheduler) ----
  RoutineHandle StartRoutine(Component& owner, Routine routine) { return routines_.Start(owner, std::move(routine)); }
  void StopRoutine(RoutineHandle h) { routines_.Stop(h); }
  void StopRoutinesOf(const Component& owner) { routines_.StopAllOf(owner); }
  bool IsRoutineRunning(RoutineHandle h) const { return routines_.IsRunning(h); }
  size_t RoutineCount() const { return routines_.Count(); }
  void AddInvoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn) {
    routines_.AddInvoke(owner, std::move(name), delay, repeat, std::move(fn));
  }
  void CancelInvokes(const Component& owner, const std::string* name) { routines_.CancelInvokes(owner, name); }
  bool IsInvoking(const Component& owner, const std::string& name) const { return routines_.IsInvoking(owner, name); }

  // ---- lifecycle plumbing (used by SceneObject and Component) ----
  void ActivateComponent(Component& c);    // Awake if due, OnEnable if enabled
  void DeactivateComponent(Component& c);  // OnDisable if it had OnEnable
  void OnComponentRemoved(Component& c);
  // Runs Awake/OnEnable over a finished hierarchy (after loading or copying).
  void ActivateHierarchy(SceneObject& root);
  // An object switched on or off: its callbacks run as one batch, so a destroy one of them asks for outside a
  // frame waits until the whole hierarchy has been walked.
  void HierarchyActiveChanged(SceneObject& root, bool nowActive);

 private:
  struct PendingDestroy {
    std::shared_ptr<ObjectLife> life;
    double dueTime;
  };

  void RunFixedStep();
  void DropFixedTime();
  void ActivateComponentNow(Component& c);
  void FlushOutsideFrame();
  void RunPendingStarts();
  // The update phases, each with its own list of components that do something in it.
  enum Phase { kFixedUpdate, kUpdate, kLateUpdate, kPhases };
  void CallOnLive(Phase phase);
  template <int P>
  void CallPhase();
  void CompactLive();
  void DropFromLive(Component& c, int phase);
  void SetAsleep(Component& c, uint8_t phases, bool asleep);
  void ProcessDestroys(bool all);
  void DestroyNow(Object* obj);
  void DestroyNowGuarded(Object* obj);
  void DestroyObjectNow(SceneObject* obj);
  void ProcessSceneLoads();
  void UnloadScenes();
  bool ScenePath(int buildIndex, std::string& path) const;  // false, with a line, when it has none
  void DeleteHierarchy(std::unique_ptr<SceneObject> obj);

  friend class Component;
  friend class SceneObject;

  World* previous_ = nullptr;
  TimeState time_;
  Random random_;
  double fixedAccumulator_ = 0;
  bool reportedDroppedFixedTime_ = false;
  bool inFrame_ = false;
  int callbackDepth_ = 0;  // lifecycle callbacks running outside a frame

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  std::vector<std::string> buildList_;

  // Entries are components; the low bit marks one that waits for its Start or sleeps, so the loop passes it
  // by without reading the component.
  static constexpr uintptr_t kWaitsForStart = 1;
  std::vector<uintptr_t> live_[kPhases];
  // Beside each entry, the row of the phase calls of its component's type (see PhaseCallRow in World.cpp).
  std::vector<uint16_t> liveCall_[kPhases];
  bool liveHasHoles_ = false;
  std::vector<Ref<Component>> pendingStarts_;

  RoutineScheduler routines_{time_};

  std::vector<PendingDestroy> pendingDestroys_;
  struct PendingLoad {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;
    Json json;
    bool parsed = false;
    std::string file;
  };
  std::vector<PendingLoad> pendingLoads_;

  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Scene* s : loadedScenes())
    for (const auto& r : s->roots())
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Scene* s : loadedScenes())
    for (const auto& r : s->roots()) {
      auto v = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), v.begin(), v.end());
    }
  return out;
}

// Free helpers in the current world, for game code.
inline SceneObject& CreateObject(std::string name = "GameObject") {
  return World::Current().CreateObject(std::move(name));
}
inline void Destroy(Object* obj, float delay = 0) { World::Current().Destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { World::Current().DestroyImmediate(obj); }
inline void DontDestroyOnLoad(SceneObject& obj) { World::Current().DontDestroyOnLoad(obj); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
