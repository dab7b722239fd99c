#pragma once
// The wheel-slip particle part; it may also live outside a car.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_WheelSlipParticles : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelSlipParticles, VEKO_Component)
};
