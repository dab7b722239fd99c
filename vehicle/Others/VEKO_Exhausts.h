#pragma once
// The exhaust add-on, filed into the car's add-on container; flames and smoke come with the effects issue.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Exhausts : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Exhausts, VEKO_Component)
};
