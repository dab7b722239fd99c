#pragma once
// Finds a component on the direct children of an object only, inactive children included.
#include "engine/core/SceneObject.h"

class VEKO_TryGetComponentInChildren {
 public:
  template <class T>
  static T* Get(const engine::SceneObject& object) {
    for (const auto& child : object.children())
      if (T* t = child->GetComponent<T>()) return t;
    return nullptr;
  }
};
