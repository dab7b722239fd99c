#pragma once
// The per-gear speed limiter add-on: cuts the engine's fuel above the current gear's limit.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Limiter : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Limiter, VEKO_Component)

  std::vector<float> limitSpeedAtGear;  ///< km/h per gear index
  bool limitingNow = false;

  CD_FIELDS(limitSpeedAtGear)

  // Setup: one limit of 999 per gear of the car's gearbox.
  void Reset() override;
  void Reload() { limitingNow = false; }
  void Update() override;
};
