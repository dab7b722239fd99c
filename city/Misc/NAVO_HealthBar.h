#pragma once
// An AI vehicle's health bar: a world-space slider above the car, turned to face the main camera.
#include "city/Base/ANAVO_Component.h"
#include "engine/math/Vector.h"

class ANAVO_Vehicle;
namespace engine {
class Slider;
}

class NAVO_HealthBar : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_HealthBar, ANAVO_Component)

  engine::Ref<ANAVO_Vehicle> vehicleCache;
  engine::Ref<engine::Slider> sliderCache;
  engine::Vector3 positionOffset{0, 1.5f, 0};  ///< metres above the vehicle, world axes

  CD_FIELDS(positionOffset)

  // The first slider on the bar's object or below (inactive ones too), cached.
  engine::Slider* DamageSlider();

  void Update() override;

 private:
  ANAVO_Vehicle* Vehicle();
};
