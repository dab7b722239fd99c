/*
 * Finds the material slots that use the body material, keeps their instances and sets the colour
 * on those.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Paint.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_VehicleUpgrade_Paint)

void VEKO_VehicleUpgrade_Paint::UpdatePaint(engine::Color newColor) {
  if (!paintMaterial) {
    engine::Log::ErrorText("Body material is not selected for this painter, disabling this painter!");
    SetEnabled(false);
    return;
  }
  // The search runs only while the list is empty, so a car without a match is searched again on
  // the next call.
  if (instancedPaintMaterials.empty()) {
    VEKO_CarController* car = CarController();
    engine::SceneObject& root = car ? car->sceneObject() : *sceneObject().root();
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
      for (int slot = 0; slot < r->materialCount(); ++slot)
        if (r->sourceMaterial(slot) == paintMaterial)
          if (auto instance = r->MaterialInstance(slot)) instancedPaintMaterials.push_back(instance);
  }
  for (auto& m : instancedPaintMaterials)
    if (m) m->SetColor(id, newColor);
}
