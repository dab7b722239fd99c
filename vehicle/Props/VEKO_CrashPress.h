#pragma once
// A press driven up and down along its own up axis.
#include "vehicle/Props/VEKO_CrashObstacle.h"

class VEKO_CrashPress : public VEKO_CrashObstacle {
 public:
  CD_COMPONENT(VEKO_CrashPress, VEKO_CrashObstacle)

  float length = 1;
  float speed = 1;

  CD_FIELDS(hingePoint, length, speed)

  void Start() override;
  void FixedUpdate() override;
};
