#pragma once
// Sits on the chase camera and keeps the mission arrow aimed at the current target while a mission runs.
#include "city/Base/ANAVO_Component.h"

class VEKO_Camera;
class NAVO_ArrowIndicator;

class NAVO_Camera : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Camera, ANAVO_Component)

  engine::Ref<VEKO_Camera> vekoCamera;              ///< cache behind VEKOCamera
  engine::Ref<NAVO_ArrowIndicator> arrowIndicator;  ///< scene data, or made from the settings' template

  CD_FIELDS(arrowIndicator)

  VEKO_Camera* VEKOCamera();
  // The arrow, copied from the settings' template under the first engine camera here or below when
  // there is none yet; nullptr without a template.
  NAVO_ArrowIndicator* ArrowIndicator();

  void Update() override;
};
