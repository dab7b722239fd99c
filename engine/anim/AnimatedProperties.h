#pragma once
// The table of float properties that animation clips may drive by "TypeName.property"; libraries register
// setters for their components (a camera's field of view, a light's intensity).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class AnimatedProperties {
 public:
  using Setter = std::function<void(Component&, float)>;

  // `binding` is "TypeName.property"; the newest registration wins.
  static void Register(std::string binding, Setter setter);
  template <class T, class F>
  static void Register(std::string_view property, F fn) {
    Register(std::string(T::StaticTypeName()) + "." + std::string(property),
             [fn](Component& c, float v) { fn(static_cast<T&>(c), v); });
  }
  static bool IsRegistered(std::string_view binding);

  // Sets `binding` on `obj`: "Transform.localPosition.x" (and localEulerAngles, localScale), a registered
  // setter, "TypeName.enabled", or else a designer float field of that name. False when nothing matched.
  static bool Apply(SceneObject& obj, std::string_view binding, float value);
  // The first live component of `obj` whose type is `typeName` or derives from it.
  static Component* FindComponent(SceneObject& obj, std::string_view typeName);
};

}  // namespace engine
