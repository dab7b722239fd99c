#pragma once
// The mission offer of a marker: counts down to an automatic accept; accepting starts the marker's mission.
#include "city/Base/ANAVO_Component.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/UI/NAVO_UI_OfferCountdown.h"
#include "engine/ui/Text.h"

class TaskInfoPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(TaskInfoPanel, ANAVO_Component)

  static constexpr int kAcceptSeconds = 3;
  static constexpr float kOfferTimeScale = 0.1f;  ///< the game runs this slow while the offer is up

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
  void OnDestroy() override;

 private:
  NAVO_UI_OfferCountdown countdown_;
};
