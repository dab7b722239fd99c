#pragma once
// A trigger zone that asks the damage part of every car entering it for a repair.
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_RepairStation : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_RepairStation, VEKO_GenericComponent)

  void OnTriggerEnter(engine::Collider& other) override;
};
