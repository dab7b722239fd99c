#pragma once
// Base of every component: enabled state, the lifecycle callbacks the frame loop calls, routines and invokes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Serialization.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collision;
class Collider;

class Component : public Object {
 public:
  CD_TYPE_ROOT(Component)
  Component();
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  SceneObject* owner() const { return owner_; }
  Transform& transform() const { return *transform_; }
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  inline bool isActiveAndEnabled() const;

  // Lookups that start at this component's object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;

  // Lifecycle; see World for the order in which they run.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing and say so: the frame loop then stops calling that phase on this
  // component. An override must not call them.
  virtual void FixedUpdate() { MarkIdle(kFixedUpdatePhase); }
  virtual void Update() { MarkIdle(kUpdatePhase); }
  virtual void LateUpdate() { MarkIdle(kLateUpdatePhase); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Design-time: reset designer fields to their defaults. Nothing in play calls it.
  virtual void Reset() {}

  // Routines run until they finish, the object is switched off, or the component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Named delayed calls: the name resolves through the type's method table, or `fn` when given.
  void Invoke(const std::string& method, float delaySeconds);
  void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(const std::string& method, float delaySeconds, float repeatRate);
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatRate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Calls a zero- or one-argument method from the type's method table by name; false when none.
  bool CallMethod(std::string_view method);

  // Type tests that match T and the types derived from it, without a dynamic_cast where T carries the
  // type macros itself (interfaces fall back to one).
  template <class T>
  bool IsKindOf() const {
    return CastTo<const T>() != nullptr;
  }
  template <class T>
  T* CastTo() const;

  // Whether the frame loop calls FixedUpdate/Update/LateUpdate; engine components that only hold state
  // switch it off in their constructor.
  bool receivesUpdates() const { return receivesUpdates_; }

  // The update phases, as bits.
  static constexpr uint8_t kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4;
  static constexpr uint8_t kAllPhases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;
  // A component with nothing to do in `phases` until something it reads changes leaves those loops while it
  // sleeps, and the code that changes what it reads wakes it. It keeps its place in each phase's order:
  // woken, it runs where it ran before, in this pass of the phase if the loop has not reached it yet.
  // Sleep acts on the phases it is listed for; switching it off (or dropping a phase) ends the sleep there.
  void Sleep(uint8_t phases);
  void Wake(uint8_t phases = kAllPhases) {
    if (sleepPhases_ & phases) WakeNow(phases);
  }
  bool asleep(uint8_t phase) const { return (sleepPhases_ & phase) != 0; }

 protected:
  void SetReceivesUpdates(bool v) { receivesUpdates_ = v; }
  void MarkDestroyed() override;

 private:
  friend class SceneObject;
  friend class World;
  friend class FrameLoop;
  friend class RoutineScheduler;
  SceneObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, kept at attach: asked for on every move and query
  const TypeChain* chain_ = nullptr;  // typeChain(), kept when the component is attached
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool receivesUpdates_ = true;
  uint8_t idlePhases_ = 0;          // phases this component's type leaves to the base (learnt on first call)
  // Set by any base phase call: the frame loop looks at the component's idle bits only after one, so a busy
  // component is not touched again after its call.
  inline static bool idleNoted_ = false;
  void MarkIdle(uint8_t phase) {
    idlePhases_ |= phase;
    idleNoted_ = true;
  }
  int liveIndex_[3] = {-1, -1, -1};  // position in the world's update list of each phase
  bool pendingStart_ = false;
  uint8_t sleepPhases_ = 0;  // listed in these phases, passed by while asleep
  void WakeNow(uint8_t phases);
  uint32_t invokeCount_ = 0;  // its invokes not yet cancelled or done: switching off the rest costs no search
};

template <class T>
T* Component::CastTo() const {
  using U = std::remove_cv_t<T>;
  auto* self = const_cast<Component*>(this);
  if constexpr (std::is_same_v<U, Component>) {
    return self;
  } else if constexpr (std::is_base_of_v<Component, U> && detail::HasOwnTypeChain<U>) {
    const TypeChain& chain = chain_ ? *chain_ : typeChain();
    return chain.Contains(&detail::kTypeKey<U>, U::TypeDepth_()) ? static_cast<U*>(self) : nullptr;
  } else {
    return dynamic_cast<U*>(self);
  }
}

// Free forms of the type tests, for a component that may be null.
template <class T>
T* CastTo(const Component* c) {
  return c ? c->CastTo<T>() : nullptr;
}
template <class T>
bool IsKindOf(const Component* c) {
  return c && c->CastTo<const T>() != nullptr;
}

}  // namespace engine

// SceneObject completes the lookups declared above.
#include "engine/core/SceneObject.h"
