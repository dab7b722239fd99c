#pragma once
// The gameplay scene's map markers.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Misc/NAVO_Marker.h"

class NAVO_MarkerManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MarkerManager, ANAVO_Manager)

  std::vector<engine::Ref<NAVO_Marker>> allMarkers;

  CD_FIELDS(allMarkers)
};
