/*
 * Couples a trailer to a car when two trigger boxes meet. The side that touches a trailer's box
 * remembers that trailer, and if it sits under a car itself, it asks the trailer to attach.
 */
#include "vehicle/Others/VEKO_TrailerAttacher.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "vehicle/Others/VEKO_TruckTrailer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_TrailerAttacher)

VEKO_TruckTrailer* VEKO_TrailerAttacher::Trailer() {
  if (!trailer_) trailer_.Reset(GetComponentInParent<VEKO_TruckTrailer>(true));
  return trailer_.get();
}

void VEKO_TrailerAttacher::Reset() {
  sceneObject().SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
  transform().SetLocalPosition({0, 0, -2.75f});
  engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
  if (!box) box = &sceneObject().AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {0.1f, 1, 0.1f};
  boxCollider.Reset(box);
}

void VEKO_TrailerAttacher::OnTriggerEnter(engine::Collider& other) {
  auto* theirs = other.GetComponent<VEKO_TrailerAttacher>();
  VEKO_TruckTrailer* trailer = theirs ? theirs->Trailer() : nullptr;
  // A trailer's own attacher stops here when it meets a car's box, so the coupling comes from the
  // car's side.
  if (!trailer) return;
  attachedTrailer.Reset(trailer);
  if (VEKO_CarController* car = GetComponentInParent<VEKO_CarController>(true)) trailer->AttachTrailer(car);
}
