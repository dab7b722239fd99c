#pragma once
// An opponent car of the pursuit: the fleeing target, AI-driven along its path, damaged by hard hits.
#include "city/Base/ANAVO_Vehicle.h"

class NAVO_MissionObjective_Pursuit_Vehicle : public ANAVO_Vehicle {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Pursuit_Vehicle, ANAVO_Vehicle)

  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Update() override;
};
