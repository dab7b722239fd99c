#pragma once
// Drives the driver model's animator from the car: steering, reversing, danger after an impact, gear shifts.
#include <string>

#include "engine/anim/Animator.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_CarController;

class VEKO_CharacterController : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CharacterController, VEKO_GenericComponent)

  engine::Ref<VEKO_CarController> carController;
  engine::Ref<engine::Animator> animator;
  std::string driverSteeringParameter, driverShiftingGearParameter, driverDangerParameter, driverReversingParameter;
  float steerInput = 0;
  float directionInput = 0;  ///< forward speed in the car's frame, m/s
  bool reversing = false;
  float impactInput = 0;  ///< 0..1, set to 1 by a hard impact
  float gearInput = 0;    ///< 0..1, 1 while shifting

  CD_FIELDS(animator, driverSteeringParameter, driverShiftingGearParameter, driverDangerParameter,
            driverReversingParameter)

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
