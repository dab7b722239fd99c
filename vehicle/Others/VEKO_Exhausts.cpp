#include "vehicle/Others/VEKO_Exhausts.h"

#include "engine/core/Time.h"
#include "vehicle/Others/VEKO_Exhaust.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Exhausts)

const std::vector<engine::Ref<VEKO_Exhaust>>& VEKO_Exhausts::Exhaust() {
  const int64_t frame = engine::Time::frameCount();
  if (frame == collectedInFrame_) return _exhausts;
  collectedInFrame_ = frame;
  _exhausts.clear();
  if (VEKO_CarController* car = GetComponentInParent<VEKO_CarController>(true))
    for (VEKO_Exhaust* e : car->sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
  return _exhausts;
}

void VEKO_Exhausts::GetAllExhausts() {
  collectedInFrame_ = -1;
  _exhausts.clear();
  for (VEKO_Exhaust* e : sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
}
