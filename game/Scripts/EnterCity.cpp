/*
 * Reports a city arrival to the task list whenever an object on the vehicle layer starts touching
 * this one; there is no memory of earlier contacts.
 */
#include "game/Scripts/EnterCity.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "game/Scripts/TaskManager.h"

CD_REGISTER(EnterCity)
CD_REGISTER(NearMiss)

void EnterCity::OnCollisionEnter(const engine::Collision& collision) {
  const engine::SceneObject* other = collision.sceneObject.get();
  // The collision may carry no object, so null is tested before the layer is read.
  if (!other || other->layer() != engine::LayerMask::NameToLayer("VEKO_Vehicle")) return;
  TaskManager::CityArrival();
  engine::Log::InfoText("EnterCity");
}
