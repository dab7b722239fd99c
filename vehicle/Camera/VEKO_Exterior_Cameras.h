#pragma once
// The exterior-camera add-on (hood, wheel and fixed views), filed into the car's add-on container.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Exterior_Cameras : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Exterior_Cameras, VEKO_Component)
};
