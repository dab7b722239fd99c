#pragma once
// An AI vehicle's health bar above the car.
#include "city/Base/ANAVO_Component.h"
#include "engine/math/Vector.h"

class NAVO_HealthBar : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_HealthBar, ANAVO_Component)

  engine::Vector3 positionOffset;  ///< added to the local position when placed on a vehicle

  CD_FIELDS(positionOffset)
};
