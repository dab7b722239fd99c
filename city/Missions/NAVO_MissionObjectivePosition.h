#pragma once
// A pose a mission moves the player car to when it is entered: this object's position and rotation.
#include "city/Base/ANAVO_Component.h"

class NAVO_MissionObjectivePosition : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_MissionObjectivePosition, ANAVO_Component)
};
