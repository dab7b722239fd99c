#pragma once
// The menu showroom's camera that orbits the shown car.
#include <vector>

#include "city/Base/ANAVO_Component.h"

class NAVO_Camera_Orbit : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Camera_Orbit, ANAVO_Component)

  engine::Ref<engine::SceneObject> target;  ///< what the camera orbits

  CD_FIELDS(target)
};
