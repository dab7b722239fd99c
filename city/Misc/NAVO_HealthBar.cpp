/*
 * Update looks up the slider and the vehicle through their caches, shows remaining health, and
 * places the bar from the vehicle's position, overriding its own transform each frame. Without a
 * vehicle the slider is emptied and hidden.
 */
#include "city/Misc/NAVO_HealthBar.h"

#include "city/Base/ANAVO_Vehicle.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

CD_REGISTER(NAVO_HealthBar)

engine::Slider* NAVO_HealthBar::DamageSlider() {
  if (!sliderCache) sliderCache.Reset(sceneObject().GetComponentInChildren<engine::Slider>(true));
  return sliderCache.get();
}

ANAVO_Vehicle* NAVO_HealthBar::Vehicle() {
  if (!vehicleCache) vehicleCache.Reset(sceneObject().GetComponentInParent<ANAVO_Vehicle>(true));
  return vehicleCache.get();
}

void NAVO_HealthBar::Update() {
  engine::Slider* slider = DamageSlider();
  ANAVO_Vehicle* vehicle = Vehicle();
  if (!vehicle) {
    if (slider && slider->sceneObject().activeSelf()) {
      slider->SetValueWithoutNotify(0);
      slider->sceneObject().SetActive(false);
    }
    return;
  }
  if (slider) {
    if (!slider->sceneObject().activeSelf()) slider->sceneObject().SetActive(true);
    // The bar shows health, not damage: damage 25 gives 0.75, and 100 or more gives 0.
    slider->SetValueWithoutNotify(1 - engine::Mathf::Clamp01(vehicle->damage / 100));
  }
  const engine::Transform& car = vehicle->transform();
  // The car's own rotation is the fallback when there is no main camera.
  engine::Quaternion facing = car.rotation();
  if (engine::Camera* cam = engine::Camera::main()) facing = cam->transform().rotation();
  // The offset is added unrotated, so the bar stays above a car that rolls over.
  transform().SetPositionAndRotation(car.position() + positionOffset, facing);
}
