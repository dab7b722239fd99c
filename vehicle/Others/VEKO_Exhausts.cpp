#include "vehicle/Others/VEKO_Exhausts.h"

#include "engine/core/SceneObject.h"
#include "vehicle/Others/VEKO_Exhaust.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Exhausts)

const std::vector<engine::Ref<VEKO_Exhaust>>& VEKO_Exhausts::Exhaust() {
  VEKO_CarController* car = foundCar_.get();
  if (!car || car->sceneObject().subtreeChangeCount() != foundAt_) {
    car = GetComponentInParent<VEKO_CarController>(true);
    if (foundCar_.get() != car) foundCar_.Reset(car);
    if (car) foundAt_ = car->sceneObject().subtreeChangeCount();
  }
  const engine::SceneObject* root = car ? &car->sceneObject() : nullptr;
  const uint64_t stamp = root ? root->subtreeChangeCount() : engine::SceneObject::structureChangeCount();
  if (collected_ && stamp == collectedAt_ && root == collectedFrom_) return _exhausts;
  collected_ = true;
  collectedAt_ = stamp;
  collectedFrom_ = root;
  _exhausts.clear();
  if (car)
    for (VEKO_Exhaust* e : car->sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
  return _exhausts;
}

void VEKO_Exhausts::GetAllExhausts() {
  collected_ = false;
  _exhausts.clear();
  for (VEKO_Exhaust* e : sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
}
