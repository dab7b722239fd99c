#pragma once
// Delivers an event to the handlers of one object, or of the first object up the hierarchy that has one.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

namespace ExecuteEvents {

// Calls `fn` on every active and enabled component of `obj` implementing H; true when any did.
template <class H>
bool Execute(SceneObject* obj, const std::function<void(H&)>& fn) {
  if (!obj || !Alive(obj) || !obj->activeInHierarchy()) return false;
  bool any = false;
  // Copy: a handler may add or remove components.
  std::vector<Component*> comps;
  for (const auto& c : obj->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!Alive(c) || !c->enabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

template <class H>
bool CanHandle(const SceneObject* obj) {
  if (!obj || !Alive(obj) || !obj->activeInHierarchy()) return false;
  for (const auto& c : obj->components())
    if (Alive(c.get()) && c->enabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object at or above `obj` that handles H, or nullptr.
template <class H>
SceneObject* GetEventHandler(SceneObject* obj) {
  for (SceneObject* o = obj; o; o = o->parent())
    if (CanHandle<H>(o)) return o;
  return nullptr;
}

// Executes on the first handler up the hierarchy; returns that object or nullptr.
template <class H>
SceneObject* ExecuteHierarchy(SceneObject* obj, const std::function<void(H&)>& fn) {
  SceneObject* target = GetEventHandler<H>(obj);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace ExecuteEvents
}  // namespace engine
