#pragma once
// The roadside camera of the FIXED view: watches the player car and jumps ahead when it gets too far.
#include "vehicle/Base/VEKO_Singleton.h"

class VEKO_CarController;

class VEKO_FixedCamera : public VEKO_Singleton<VEKO_FixedCamera> {
 public:
  CD_COMPONENT(VEKO_FixedCamera, VEKO_Singleton<VEKO_FixedCamera>)

  engine::Vector3 targetPosition;
  float maxDistance = 50;     ///< metres
  float currentDistance = 0;  ///< metres
  float minimumFOV = 20;      ///< degrees
  float maximumFOV = 60;      ///< degrees
  bool canTrackNow = false;

  CD_FIELDS(maxDistance, minimumFOV, maximumFOV, canTrackNow)

  // A new spot ahead of the car: against the first obstacle within reach, else 45 m ahead and raised.
  void ChangePosition();
  CD_METHODS(ChangePosition)

  void LateUpdate() override;

 private:
  VEKO_CarController* PlayerCar();
};
