#pragma once
// Marks the top-down camera that draws the gameplay scene's minimap.
#include "city/Base/ANAVO_Component.h"

namespace engine {
class Camera;
}

class NAVO_Minimap_Camera : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Minimap_Camera, ANAVO_Component)

  engine::Ref<engine::Camera> cameraCache;

  // The engine camera on the same object, cached.
  engine::Camera* Cam();
};
