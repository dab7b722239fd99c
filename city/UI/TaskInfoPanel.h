#pragma once
// The mission offer of a marker: counts down to an automatic accept; accepting starts the marker's mission.
#include "city/Base/ANAVO_Component.h"
#include "city/Misc/NAVO_Marker.h"
#include "engine/ui/Text.h"

class TaskInfoPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(TaskInfoPanel, ANAVO_Component)

  static constexpr int kAcceptSeconds = 3;

  engine::Ref<NAVO_Marker> offeredMarker;   ///< the marker whose mission is offered
  engine::Ref<engine::Text> countdownText;  ///< may be absent

  CD_FIELDS(countdownText)

  // Shows the offer of `task`; a repeated call restarts the one countdown.
  void SetTaskData(NAVO_Marker* task);
  void EndOfCountdownAction() { OnClickAccept(); }
  void OnClickAccept();
  void OnClickCloseAccept();

  CD_METHODS(OnClickAccept, OnClickCloseAccept)

  void OnDisable() override;

 private:
  engine::Routine CountdownRoutine();
  void StopCountdown();
  engine::RoutineHandle countdown_;
  bool pending_ = false;  ///< an offer is up and the marker slowed the game for it
};
