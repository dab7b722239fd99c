#pragma once
// A trigger zone that refuels cars standing in it.
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_GasStation : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_GasStation, VEKO_GenericComponent)

  float refillSpeed = 1;  ///< fuel units per second

  CD_FIELDS(refillSpeed)

  void OnTriggerStay(engine::Collider& other) override;
};
