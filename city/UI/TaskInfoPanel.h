#pragma once
// The mission offer of a marker: counts down to an automatic accept; accepting starts the marker's mission.
#include <string>

#include "city/Base/ANAVO_Component.h"
#include "city/Misc/NAVO_Marker.h"

class TaskInfoPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(TaskInfoPanel, ANAVO_Component)

  static constexpr int kAcceptSeconds = 3;

  engine::Ref<NAVO_Marker> marker;
  std::string countdownText;

  void SetTaskData(NAVO_Marker* task);
  void Accept();
  void Decline();

  CD_METHODS(Accept, Decline)

 private:
  engine::Routine Countdown();
  engine::RoutineHandle countdown_;
};
