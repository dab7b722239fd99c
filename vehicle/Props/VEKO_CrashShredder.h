#pragma once
// A shredder roller turned by a constant torque about its own axes.
#include "vehicle/Props/VEKO_CrashObstacle.h"

class VEKO_CrashShredder : public VEKO_CrashObstacle {
 public:
  CD_COMPONENT(VEKO_CrashShredder, VEKO_CrashObstacle)

  engine::Vector3 direction;
  float force = 1;

  CD_FIELDS(hingePoint, direction, force)

  void Start() override;
  void FixedUpdate() override;
};
