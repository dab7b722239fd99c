#include "vehicle/Others/VEKO_Caliper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Caliper)

void VEKO_Caliper::Awake() {
  VEKO_WheelCollider* wheel = wheelCollider.get();
  if (!wheel) {
    engine::Log::ErrorText("WheelCollider is not selected for this caliper named " + sceneObject().name());
    SetEnabled(false);
    return;
  }
  engine::WheelCollider* wc = wheel->WheelCollider();
  engine::SceneObject& holder = wc ? wc->sceneObject() : wheel->sceneObject();
  engine::SceneObject& p = holder.CreateChild("Pivot_" + sceneObject().name());
  p.transform().SetLocalPosition(engine::Vector3::zero());
  p.transform().SetLocalRotation(engine::Quaternion::identity());
  sceneObject().SetParent(&p, true);
  pivot.Reset(&p);
  defaultLocalRotation = p.transform().localRotation();
}

void VEKO_Caliper::LateUpdate() {
  VEKO_WheelCollider* wheel = wheelCollider.get();
  engine::SceneObject* p = pivot.get();
  if (!wheel || !p) return;
  engine::Transform* model = wheel->wheelModel.get();
  engine::WheelCollider* wc = wheel->WheelCollider();
  if (!model || !wc) return;
  const float side = wheel->transform().localPosition().x < 0 ? -1.0f : 1.0f;
  engine::Transform& t = p->transform();
  // The lift along the pivot's up, which its position does not change: one position write instead of two
  // and a read back between them.
  t.SetPosition(model->position() + t.up() * (wc->suspensionDistance * 0.5f));
  t.SetLocalRotation(defaultLocalRotation *
                     engine::Quaternion::Euler(side * wheel->caster, wc->steerAngle, side * wheel->camber));
}
