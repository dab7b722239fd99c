#pragma once
// The optional finish line of a cone run: the player car crossing it wins the mission at once.
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "engine/core/Component.h"

class NAVO_MissionObjective_Trailblazer_Finisher : public engine::Component {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Trailblazer_Finisher, engine::Component)

  engine::Ref<NAVO_MissionObjective_Trailblazer> mission;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
