/*
 * Connects a component to its owner object and its world. The component keeps only flags and list
 * positions, while update lists, routines and delayed calls are handed to the world with this
 * component as the key. Name and tag come from the owner, so those accessors need an attached
 * component.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

CD_REGISTER(engine::Component)

Component::Component() = default;
Component::~Component() = default;

// A component without an owner falls back to the current world instead of dereferencing null.
World& Component::world() const { return owner_ ? owner_->world() : World::Current(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

// The flag is stored even while the object is inactive, but the world is told only for a live
// component on an active object.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy() || isDestroyed()) return;
  if (enabled) world().ActivateComponent(*this);
  else
    world().DeactivateComponent(*this);
}

void Component::Sleep(uint8_t phases) {
  if (owner_) world().SetAsleep(*this, phases, true);
}
void Component::WakeNow(uint8_t phases) { world().SetAsleep(*this, phases, false); }

// A live index of -1 means not listed, and one listed phase is enough to drop all three.
void Component::MarkDestroyed() {
  Object::MarkDestroyed();
  // Off the update lists at once: the frame loop calls what it lists without looking at the component.
  if (owner_ && (liveIndex_[0] >= 0 || liveIndex_[1] >= 0 || liveIndex_[2] >= 0)) {
    World& w = world();
    for (int p = 0; p < 3; ++p) w.DropFromLive(*this, p);
  }
  SceneObject::NoteStructureChange();
  SceneObject::NoteSubtreeChange(owner_);
  if (owner_ && owner_->layoutObserved()) SceneObject::NoteObservedChange();
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Component::StopAllRoutines() { world().StopRoutinesOf(*this); }

void Component::Invoke(const std::string& method, float delaySeconds) {
  // The -1 takes the place of a repeat rate for a single call, and the null function leaves the
  // name to be resolved as a method.
  world().AddInvoke(*this, method, delaySeconds, -1, nullptr);
}
void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
  world().AddInvoke(*this, name, delaySeconds, -1, std::move(fn));
}
void Component::InvokeRepeating(const std::string& method, float delaySeconds, float repeatRate) {
  world().AddInvoke(*this, method, delaySeconds, repeatRate, nullptr);
}
void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatRate,
                                std::function<void()> fn) {
  world().AddInvoke(*this, name, delaySeconds, repeatRate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { world().CancelInvokes(*this, &name); }
void Component::CancelInvoke() { world().CancelInvokes(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return world().IsInvoking(*this, name); }

// Looks up the dynamic type, so a derived class's methods are found. True means a method was
// called, not that it succeeded.
bool Component::CallMethod(std::string_view method) {
  const auto* m = TypeRegistry::Get().FindMethod(typeid(*this), method);
  if (!m) return false;
  m->callAny(*this, nullptr);
  return true;
}

}  // namespace engine
