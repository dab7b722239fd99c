#pragma once
// A trigger zone that puts an entering car at a marker.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_TransportOnTrigger : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_TransportOnTrigger, VEKO_GenericComponent)

  engine::Ref<engine::Transform> transportToHere;
  bool resetVelocity = true;
  bool resetRotation = true;

  CD_FIELDS(transportToHere, resetVelocity, resetRotation)

  void OnTriggerEnter(engine::Collider& other) override;
};
