#pragma once
// A map marker that offers one mission.
#include "city/Base/ANAVO_Component.h"
#include "city/Base/ANAVO_Mission.h"

class NAVO_Marker : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Marker, ANAVO_Component)

  engine::Ref<ANAVO_Mission> connectedMission;

  CD_FIELDS(connectedMission)
};
