#pragma once
// One point of an AI driver's route: its object's position and the speed to arrive with.
#include "engine/core/Component.h"

class VEKO_Waypoint : public engine::Component {
 public:
  CD_COMPONENT(VEKO_Waypoint, engine::Component)
  VEKO_Waypoint() { SetReceivesUpdates(false); }

  float targetSpeed = 100;  ///< km/h the driver aims for on reaching this point

  CD_FIELDS(targetSpeed)
};
