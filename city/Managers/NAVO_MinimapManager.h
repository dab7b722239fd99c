#pragma once
// The gameplay scene's minimap.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Cameras/NAVO_Minimap_Camera.h"

class NAVO_MinimapManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MinimapManager, ANAVO_Manager)

  engine::Ref<NAVO_Minimap_Camera> MinimapCamera;

  CD_FIELDS(MinimapCamera)
};
