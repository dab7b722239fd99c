#pragma once
// Screens of other areas (the menu hub's own operations, the refit page, the task list) are reached by
// their method tables, so a widget here needs no header of a screen that may not be in this build.
#include <any>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace navo_ui {

// Calls `method` with one argument on `c`; false when its type has no such method.
template <class A>
bool CallWith(engine::Component& c, std::string_view method, A arg) {
  const auto* m = engine::TypeRegistry::Get().FindMethod(typeid(c), method);
  if (!m) return false;
  std::any a(std::move(arg));
  m->callAny(c, &a);
  return true;
}

// The first component of the loaded scenes whose type is named `typeName`, inactive ones included.
inline engine::Component* FindByTypeName(std::string_view typeName) {
  engine::World* w = engine::World::CurrentOrNull();
  if (!w) return nullptr;
  for (engine::Scene* scene : w->loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == typeName) return c;
  return nullptr;
}

}  // namespace navo_ui
