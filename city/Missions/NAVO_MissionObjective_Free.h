#pragma once
// The mission that is current whenever no mission runs; it has no objective of its own.
#include "city/Base/ANAVO_Mission.h"

class NAVO_MissionObjective_Free : public ANAVO_Mission {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Free, ANAVO_Mission)
};
