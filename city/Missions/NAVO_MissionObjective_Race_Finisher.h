#pragma once
// The race's finish line: the player crossing it wins; a racer crossing it has finished.
#include "city/Base/ANAVO_Component.h"

class NAVO_MissionObjective_Race;

class NAVO_MissionObjective_Race_Finisher : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Race_Finisher, ANAVO_Component)

  engine::Ref<NAVO_MissionObjective_Race> mission;

  // True while no racer has crossed the line yet.
  bool CheckIfPlayerCanWinTheRace();

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
