#include "vehicle/Others/VEKO_Exhausts.h"

#include "engine/core/SceneObject.h"
#include "vehicle/Others/VEKO_Exhaust.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Exhausts)

const std::vector<engine::Ref<VEKO_Exhaust>>& VEKO_Exhausts::Exhaust() {
  const uint64_t stamp = engine::SceneObject::structureChangeCount();
  if (collected_ && stamp == collectedAt_) return _exhausts;
  collected_ = true;
  collectedAt_ = stamp;
  _exhausts.clear();
  if (VEKO_CarController* car = GetComponentInParent<VEKO_CarController>(true))
    for (VEKO_Exhaust* e : car->sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
  return _exhausts;
}

void VEKO_Exhausts::GetAllExhausts() {
  collected_ = false;
  _exhausts.clear();
  for (VEKO_Exhaust* e : sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
}
