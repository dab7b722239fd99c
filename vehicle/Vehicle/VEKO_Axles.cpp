/*
 * Keeps the manager's list of axles, filled from the axles below it or, at setup, with a new front
 * and rear pair.
 */
#include "vehicle/Vehicle/VEKO_Axles.h"

#include "engine/core/SceneObject.h"
#include "vehicle/Vehicle/VEKO_Axle.h"

CD_REGISTER(VEKO_Axles)

std::vector<engine::Ref<VEKO_Axle>>& VEKO_Axles::CollectAxles() {
  for (VEKO_Axle* a : GetComponentsInChildren<VEKO_Axle>(true)) axleList.emplace_back(a);
  return axleList;
}

void VEKO_Axles::Reset() {
  // Emptying the list first makes Axles() search the children again, so existing axles are listed
  // once and no second pair is added.
  axleList.clear();
  if (!Axles().empty()) return;
  auto make = [&](const char* name) -> VEKO_Axle& {
    engine::SceneObject& obj = sceneObject().CreateChild(name);
    obj.transform().SetLocalPosition(engine::Vector3::zero());
    VEKO_Axle& axle = obj.AddComponent<VEKO_Axle>();
    axleList.emplace_back(&axle);
    return axle;
  };
  VEKO_Axle& front = make("VEKO_Axle_Front");
  front.isSteer = true;
  front.isBrake = true;
  VEKO_Axle& rear = make("VEKO_Axle_Rear");
  rear.isBrake = true;
  rear.isHandbrake = true;
  rear.brakeMultiplier = 0.65f;
}
