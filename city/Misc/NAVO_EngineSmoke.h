#pragma once
// The smoke of an AI vehicle's engine as it takes damage.
#include "city/Base/ANAVO_Component.h"
#include "engine/math/Vector.h"

class NAVO_EngineSmoke : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_EngineSmoke, ANAVO_Component)

  engine::Vector3 positionOffset;  ///< added to the local position when placed on a vehicle

  CD_FIELDS(positionOffset)
};
