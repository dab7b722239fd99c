#pragma once
// The car's aerodynamics: centre of mass, downforce, air and rolling resistance, and righting an overturned car.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_AeroDynamics : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_AeroDynamics, VEKO_Component)

  engine::Ref<engine::Transform> comCache;
  float downForce = 10;        ///< N per km/h
  float airResistance = 10;    ///< ×50 N at 180 km/h
  float wheelResistance = 10;  ///< ×15 N rolling without throttle
  bool dynamicCOM = false;     ///< re-apply the centre of mass every step
  bool autoReset = true;
  float autoResetTime = 3;    ///< seconds
  float upsideDownTimer = 0;  ///< seconds

  CD_FIELDS(comCache, downForce, airResistance, wheelResistance, dynamicCOM, autoReset, autoResetTime)

  // The "COM" child; made at (0, -0.3, 0) when there is none.
  engine::Transform* COM();
  void COM(engine::Transform* t) { comCache.Reset(t); }
  void Reload() { upsideDownTimer = 0; }

  void StartComponent() override;
  void FixedUpdate() override;

 private:
  void ApplyCenterOfMass();
  void CheckUpsideDown(float dt);
};
