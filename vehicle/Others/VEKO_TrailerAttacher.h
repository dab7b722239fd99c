#pragma once
// A small trigger box: one at the rear of a towing car, one at the front of each trailer; when the two touch,
// the trailer couples to the car.
#include "engine/physics/BoxCollider.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_TruckTrailer;

class VEKO_TrailerAttacher : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_TrailerAttacher, VEKO_Component)

  engine::Ref<VEKO_TruckTrailer> attachedTrailer;  ///< the trailer last coupled here; kept after uncoupling
  engine::Ref<engine::BoxCollider> boxCollider;

  CD_FIELDS(boxCollider)

  // The trailer among the parents (inactive ones included); nullptr on a car's attacher.
  VEKO_TruckTrailer* Trailer();
  // Design-time set-up: the trigger box at the car's rear, on the layer "Ignore Raycast".
  void Reset() override;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<VEKO_TruckTrailer> trailer_;
};
