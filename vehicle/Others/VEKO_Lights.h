#pragma once
// The car's light manager: the head-light and indicator switches and the lamps filed under it.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Light;

class VEKO_Lights : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Lights, VEKO_Component)

  bool lowBeamHeadlights = false;
  bool highBeamHeadlights = false;
  bool indicatorsLeft = false;
  bool indicatorsRight = false;
  bool indicatorsAll = false;
  std::vector<engine::Ref<VEKO_Light>> lights;
  bool highBeamLightFound = false;
  bool tailLightFound = false;
  float indicatorTimer = 0;  ///< seconds into the 1 s blink period

  CD_FIELDS(lowBeamHeadlights, highBeamHeadlights)

  void RegisterLight(VEKO_Light* light);
  void Reload() { indicatorTimer = 0; }
  // Indicators are lit for the first half of each second.
  bool IndicatorLit() const { return indicatorTimer < 0.5f; }
  void Update() override;
};
