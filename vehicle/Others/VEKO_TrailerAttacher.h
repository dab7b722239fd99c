#pragma once
// The truck's trailer hitch add-on; it may also sit on a trailer outside any car.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_TruckTrailer;

class VEKO_TrailerAttacher : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_TrailerAttacher, VEKO_Component)

  engine::Ref<VEKO_TruckTrailer> attachedTrailer;  ///< empty while no trailer is hitched
};
