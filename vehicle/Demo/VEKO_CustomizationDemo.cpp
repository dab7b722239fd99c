/*
 * Swaps a car between driving and a parked showroom state. EnableCustomization remembers the car
 * and DisableCustomization hands back control of that same car, so the two are called in pairs.
 * Cameras, canvas and parking spot are each optional.
 */
#include "vehicle/Demo/VEKO_CustomizationDemo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Camera/VEKO_ShowroomCamera.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_CustomizationDemo)

namespace {
engine::Ref<VEKO_CustomizationDemo>& Cached() {
  static engine::Ref<VEKO_CustomizationDemo> instance;
  return instance;
}
}  // namespace

VEKO_CustomizationDemo* VEKO_CustomizationDemo::Instance() {
  // The scene search runs only while the cached reference is empty; without a current world the
  // result is null.
  if (!Cached()) {
    engine::World* w = engine::World::CurrentOrNull();
    Cached().Reset(w ? w->FindObjectOfType<VEKO_CustomizationDemo>() : nullptr);
  }
  return Cached().get();
}

void VEKO_CustomizationDemo::EnableCustomization(VEKO_CarController* carController) {
  vehicle.Reset(carController);
  if (VEKO_Camera* cam = VEKCamera.get()) cam->sceneObject().SetActive(false);
  if (VEKO_ShowroomCamera* cam = showroomCamera.get()) cam->sceneObject().SetActive(true);
  if (engine::SceneObject* canvas = modificationCanvas.get()) canvas->SetActive(true);
  // Without a parking spot the car stays where it is and only loses control.
  if (const engine::Transform* at = location.get()) VEKO::Transport(carController, at->position(), at->rotation());
  VEKO::SetControl(carController, false);
}

void VEKO_CustomizationDemo::DisableCustomization() {
  if (VEKO_Camera* cam = VEKCamera.get()) cam->sceneObject().SetActive(true);
  if (VEKO_ShowroomCamera* cam = showroomCamera.get()) cam->sceneObject().SetActive(false);
  if (engine::SceneObject* canvas = modificationCanvas.get()) canvas->SetActive(false);
  if (VEKO_CarController* car = vehicle.get()) VEKO::SetControl(car, true);
  // Forgetting the car last means a repeated call switches the views again but touches no car.
  vehicle.Reset();
}
