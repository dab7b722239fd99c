#pragma once
// Event whose listeners are set in data (a component and one of its methods) plus run-time listeners.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct PersistentListener {
  Ref<Object> target;
  std::string method;
  Json argument;  // a fixed argument given in data; null passes the event's own value
  // The resolved method of the target's type, found on the first call.
  mutable const MethodTable::Method* resolved = nullptr;
  mutable const Object* resolvedFor = nullptr;
  mutable const std::type_info* resolvedType = nullptr;
};

namespace detail {
void InvokePersistent(const PersistentListener& l, const std::any* arg);
}

template <class... A>
class SceneEvent {
  static_assert(sizeof...(A) <= 1, "scene-wired events carry at most one argument");

 public:
  std::vector<PersistentListener> persistent;

  HandlerId AddListener(std::function<void(A...)> fn) { return runtime_.Add(std::move(fn)); }
  template <class C>
  HandlerId AddListener(C* target, void (C::*m)(A...)) {
    return runtime_.Add(target, m);
  }
  void RemoveListener(HandlerId id) { runtime_.Remove(id); }
  template <class C>
  void RemoveListener(C* target, void (C::*m)(A...)) {
    runtime_.Remove(target, m);
  }
  // Removes the run-time listeners; the ones from data stay.
  void RemoveAllListeners() { runtime_.Clear(); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
  int listenerCount() const { return static_cast<int>(persistent.size() + runtime_.Count()); }

  void Invoke(A... args) const {
    // By index: a listener may change the list, and every step of a car's drivetrain calls this.
    for (size_t i = 0; i < persistent.size(); ++i) {
      if constexpr (sizeof...(A) == 1) {
        std::any value(args...);
        detail::InvokePersistent(persistent[i], &value);
      } else {
        detail::InvokePersistent(persistent[i], nullptr);
      }
    }
    if (!runtime_.empty()) runtime_.Raise(args...);
  }

 private:
  Event<A...> runtime_;
};

namespace detail {
bool ReadListeners(const Json& j, std::vector<PersistentListener>& out, SerialContext& c);
Json WriteListeners(const std::vector<PersistentListener>& l, SerialContext& c);
}  // namespace detail

// Data form: [{"target": "path:Type", "method": "Name", "argument": ...}, ...]
template <class... A>
struct FieldIO<SceneEvent<A...>> {
  static bool Read(const Json& j, SceneEvent<A...>& v, SerialContext& c) {
    return detail::ReadListeners(j, v.persistent, c);
  }
  static Json Write(const SceneEvent<A...>& v, SerialContext& c) { return detail::WriteListeners(v.persistent, c); }
};

}  // namespace engine
