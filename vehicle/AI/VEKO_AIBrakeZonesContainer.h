#pragma once
// The brake zones of a route; their objects are kept out of the obstacle rays.
#include <vector>

#include "engine/core/Component.h"
#include "vehicle/AI/VEKO_AIBrakeZone.h"

class VEKO_AIBrakeZonesContainer : public engine::Component {
 public:
  CD_COMPONENT(VEKO_AIBrakeZonesContainer, engine::Component)
  VEKO_AIBrakeZonesContainer() { SetReceivesUpdates(false); }

  std::vector<engine::Ref<VEKO_AIBrakeZone>> brakeZones;

  CD_FIELDS(brakeZones)

  // Every brake zone on this object and below, inactive ones too, in hierarchy order.
  void GetAllBrakeZones();

  void Awake() override;
};
