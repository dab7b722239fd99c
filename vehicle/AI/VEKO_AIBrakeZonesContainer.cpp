/*
 * Collects a route's brake zones and, on waking, moves their objects to the Ignore Raycast layer.
 * Awake works on the stored list without collecting it again.
 */
#include "vehicle/AI/VEKO_AIBrakeZonesContainer.h"

#include "engine/core/Layers.h"

CD_REGISTER(VEKO_AIBrakeZonesContainer)

void VEKO_AIBrakeZonesContainer::GetAllBrakeZones() {
  brakeZones.clear();
  for (VEKO_AIBrakeZone* z : GetComponentsInChildren<VEKO_AIBrakeZone>(true)) brakeZones.emplace_back(z);
}

void VEKO_AIBrakeZonesContainer::Awake() {
  const int ignoreRaycast = engine::LayerMask::NameToLayer("Ignore Raycast");
  for (const auto& z : brakeZones)
    if (VEKO_AIBrakeZone* zone = z.get()) zone->sceneObject().SetLayer(ignoreRaycast);
}
