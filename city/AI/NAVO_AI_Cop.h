#pragma once
// A police car of the traffic: whom it chases and whether it is chasing now.
#include "city/Base/ANAVO_Vehicle.h"

class NAVO_Player;

class NAVO_AI_Cop : public ANAVO_Vehicle {
 public:
  CD_COMPONENT(NAVO_AI_Cop, ANAVO_Vehicle)

  engine::Ref<NAVO_Player> targetChase;  ///< the player this car chases
  bool inPursue = false;

  bool InPursue() const { return inPursue; }
};
