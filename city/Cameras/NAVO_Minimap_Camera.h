#pragma once
// The camera that draws the gameplay scene's minimap.
#include <vector>

#include "city/Base/ANAVO_Component.h"

class NAVO_Minimap_Camera : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Minimap_Camera, ANAVO_Component)
};
