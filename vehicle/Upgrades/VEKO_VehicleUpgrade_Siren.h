#pragma once
// Marks one of a car's roof sirens for the siren manager.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Siren : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Siren, VEKO_Component)
};
