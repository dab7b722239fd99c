#pragma once
// The wheel-blur add-on: a blurred wheel mesh per wheel whose blur follows the wheel's spin.
#include <vector>

#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_WheelBlur : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelBlur, VEKO_Component)

  struct BlurredWheel {
    engine::Ref<engine::Transform> wheelModel;   ///< the wheel it follows
    engine::Ref<engine::Transform> blurredMesh;  ///< the blurred copy
    float spinAngle = 0;                         ///< degrees
    float blurIntensity = 0;                     ///< the material value "_BlurIntensity"
    CD_PLAIN_FIELDS(wheelModel, blurredMesh)
  };
  std::vector<BlurredWheel> blurredWheels;

  CD_FIELDS(blurredWheels)

  void Reload();
};
