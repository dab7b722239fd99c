#pragma once
// One gate of a checkpoint run: passing it once adds time and hides its visible part.
#include <string>

#include "city/Base/ANAVO_Component.h"

class NAVO_MissionObjective_CheckpointItem : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_MissionObjective_CheckpointItem, ANAVO_Component)

  std::string passClip;  ///< audio clip asset name
  bool passed = false;
  bool addSecondsOnPass = true;
  int addSeconds = 1;
  int Id = 0;  ///< the gate's number in its analytics event

  CD_FIELDS(passClip, addSecondsOnPass, addSeconds, Id)

  void Restart();

  void OnEnable() override { Restart(); }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Passed();
};
