#pragma once
// The wheel anchor on a car that the chase camera attaches to in its WHEEL view.
#include "engine/core/Routine.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_WheelCamera : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelCamera, VEKO_Component)

  // Interpolation off for one physics step, then on again.
  void FixShake();

 private:
  engine::Routine FixShakeDelayed();
};
