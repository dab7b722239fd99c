#pragma once
// The nitrous add-on: while a burst runs it multiplies the engine torque and pushes the touch throttle.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Nos : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Nos, VEKO_Component)

  bool nosInUse = false;                     ///< a burst runs
  float torqueMultiplier = 5.5f;             ///< engine torque factor during a burst
  float amount = 1;                          ///< fill level shown by the dashboard
  static constexpr float kBurstSeconds = 3;  ///< stock burst length
  float timer = 3;                           ///< seconds of burst left
  float extraTime = 0;                       ///< seconds the nitrous upgrade adds to every burst

  CD_FIELDS(torqueMultiplier, timer)

  void Reload() { nosInUse = false; }
  void Update() override;
};
