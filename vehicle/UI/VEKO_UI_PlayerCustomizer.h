#pragma once
// The player car's customizer as every customization widget finds it: none without a player car or customizer.
#include "engine/core/SceneObject.h"
#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace veko_ui {

inline VEKO_Customizer* PlayerCustomizer(VEKO_UIComponent& widget) {
  VEKO_SceneManager* registry = widget.VEKSceneManager();
  VEKO_CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
  return car ? car->Customizer() : nullptr;
}

// The first component on `obj` that implements `I`; nullptr when there is none.
template <class I>
I* FindOn(engine::SceneObject* obj) {
  if (!obj) return nullptr;
  for (const auto& c : obj->components())
    if (auto* i = dynamic_cast<I*>(c.get())) return i;
  return nullptr;
}

}  // namespace veko_ui
