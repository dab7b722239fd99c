#pragma once
// The hood anchor on a car that the chase camera attaches to in its FPS view.
#include "engine/core/Routine.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_HoodCamera : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_HoodCamera, VEKO_Component)

  // Connects an unconnected joint to the car's body, or drops joint and body when there is no car.
  void CheckJoint();
  // Turns the anchor body's interpolation off one physics step later, against jitter.
  void FixShake();

  void StartComponent() override;
  void Reset() override;

 private:
  engine::Routine FixShakeDelayed();
};
