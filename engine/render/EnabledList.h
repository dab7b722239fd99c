#pragma once
// Registry of the enabled, active components of one type across live worlds, in enabling order; render
// components join in OnEnable and leave in OnDisable or their destructor.
#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <class T>
class EnabledList {
 public:
  static void Add(T* c) {
    auto& v = items();
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  static void Remove(T* c) {
    auto& v = items();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  }
  // Those of `world` that are enabled and active now.
  static std::vector<T*> In(const World& world) {
    std::vector<T*> out;
    for (T* c : items())
      if (c->owner() && &c->world() == &world && c->isActiveAndEnabled()) out.push_back(c);
    return out;
  }
  static std::vector<T*>& items() {
    static std::vector<T*> v;
    return v;
  }
};

}  // namespace engine
