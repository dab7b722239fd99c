/*
 * Sets a prop up in two steps, collision exclusions on waking and layer plus sleep on enabling,
 * then waits for a hit whose impulse reaches the break limit to schedule its removal.
 */
#include "vehicle/Props/VEKO_Prop.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_Prop)

void VEKO_Prop::Awake() {
  const VEKO_Settings* settings = VEKOSettings();
  const int wheelLayer = settings ? engine::LayerMask::NameToLayer(settings->VEKOWheelColliderLayer) : -1;
  // A negative layer means no settings or an unknown name, and no mask can be built from it.
  if (wheelLayer < 0) return;
  for (engine::Collider* c : sceneObject().GetComponentsInChildren<engine::Collider>(true))
    c->excludeLayers.value |= engine::LayerMask::Of(wheelLayer).value;
}

void VEKO_Prop::OnEnable() {
  const VEKO_Settings* settings = VEKOSettings();
  if (settings && settings->setLayers && !settings->VEKOPropLayer.empty())
    if (const int layer = engine::LayerMask::NameToLayer(settings->VEKOPropLayer); layer >= 0)
      sceneObject().SetLayer(layer);
  if (auto* body = GetComponent<engine::RigidBody>()) body->Sleep();
}

void VEKO_Prop::OnCollisionEnter(const engine::Collision& collision) {
  // Once doomed, later hits are ignored, so the delay runs from the first hard hit. An impulse of
  // 99 leaves the prop alone, 100 dooms it.
  if (doomed_ || destroyAfterCollision <= 0 || collision.impulse.magnitude() < kBreakImpulse) return;
  doomed_ = true;
  sceneObject().world().Destroy(&sceneObject(), destroyAfterCollision);
}
