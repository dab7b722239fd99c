#pragma once
// The HUD's offer of a mission at a marker drawn at random: counts down to an automatic accept.
#include "city/Base/ANAVO_Component.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/UI/NAVO_UI_OfferCountdown.h"
#include "engine/ui/Text.h"

class RandomTaskInfo : public ANAVO_Component {
 public:
  CD_COMPONENT(RandomTaskInfo, ANAVO_Component)

  static constexpr int kAcceptSeconds = 5;
  static constexpr int kDrawnFrom = 20;  ///< markers: only the first ones are offered
  static constexpr float kOfferTimeScale = 0.1f;

  engine::Ref<NAVO_Marker> offeredMarker;
  engine::Ref<engine::Text> countdownText;  ///< may be absent

  CD_FIELDS(countdownText)

  void EndOfCountdownAction() { OnClickAccept(); }
  void OnClickAccept();
  void OnClickCloseAccept();

  CD_METHODS(OnClickAccept, OnClickCloseAccept)

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  NAVO_UI_OfferCountdown countdown_;
};
