#pragma once
// Marks where the gameplay scene spawns and hard-resets the player car: its object's pose.
#include "city/Base/ANAVO_Component.h"

class NAVO_SpawnPoint : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_SpawnPoint, ANAVO_Component)
};
