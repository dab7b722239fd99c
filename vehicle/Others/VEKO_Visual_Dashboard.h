#pragma once
// The interior dashboard add-on, filed into the car's add-on container.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Visual_Dashboard : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Visual_Dashboard, VEKO_Component)
  void Reload() {}
};
