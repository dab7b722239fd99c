#pragma once
// A pendulum hammer swung by a sine push along its own axes.
#include "vehicle/Props/VEKO_CrashObstacle.h"

class VEKO_CrashHammer : public VEKO_CrashObstacle {
 public:
  CD_COMPONENT(VEKO_CrashHammer, VEKO_CrashObstacle)

  engine::Vector3 torque;
  float length = 1;
  float speed = 1;

  CD_FIELDS(hingePoint, torque, length, speed)

  void Start() override;
  void FixedUpdate() override;
};
