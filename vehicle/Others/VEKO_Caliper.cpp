#include "vehicle/Others/VEKO_Caliper.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Base/VEKO_Rotation.h"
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
  // Both handles live and on the same object: the kept transform is that object's.
  if (keptPivot_.get() != p) {
    keptPivot_.Reset(p);
    pivotTransform_ = &p->transform();
  }
  engine::Transform& t = *pivotTransform_;
  // The lift along the pivot's up, which its position does not change: one position write instead of two
  // and a read back between them.
  const float lift = wc->suspensionDistance * 0.5f;
  // Pivot and model under one parent without scale: the same sum in that parent's frame, no world round trip.
  if (engine::Transform* parent = t.parent(); parent && model->parent() == parent && veko::UnitScaleChain(*parent)) {
    const engine::Quaternion turn = t.localRotation();
    if (!hasLift_ || !veko::SameBits(turn, liftFor_) || !veko::SameBits(lift, liftLength_)) {
      lift_ = turn * engine::Vector3::up() * lift;
      liftFor_ = turn;
      liftLength_ = lift;
      hasLift_ = true;
    }
    const engine::Vector3 to = model->localPosition() + lift_;
    if (!hasPlaced_ || !veko::SameBits(to, placed_) || !veko::SameBits(t.localPosition(), placed_)) {
      t.SetLocalPosition(to);
      placed_ = t.localPosition();
      hasPlaced_ = true;
    }
  } else {
    hasPlaced_ = false;
    t.SetPosition(model->position() + t.up() * lift);
  }
  // Steering holds still most of the time: the same angles on an untouched pivot need no new rotation.
  const engine::Vector3 angles{side * wheel->caster, wc->steerAngle, side * wheel->camber};
  const engine::Quaternion now = t.localRotation(), from = defaultLocalRotation;
  if (hasTurned_ && SameValues(angles, now, from)) return;
  // Caster and camber are set once: their turns are kept, so a new steer angle costs one sine and cosine.
  // Euler's own product, (steer * caster) * camber, so the rotation is the same to the bit.
  if (!hasTilt_ || !veko::SameBits(angles.x, tiltBy_[0]) || !veko::SameBits(angles.z, tiltBy_[1])) {
    casterTurn_ = engine::Quaternion::AngleAxis(angles.x, engine::Vector3::right());
    camberTurn_ = engine::Quaternion::AngleAxis(angles.z, engine::Vector3::forward());
    tiltBy_[0] = angles.x;
    tiltBy_[1] = angles.z;
    hasTilt_ = true;
  }
  const engine::Quaternion steer = veko::AngleAxisUnit(angles.y, 0, 1, 0);
  t.SetLocalRotation(defaultLocalRotation * (steer * casterTurn_ * camberTurn_));
  turnedBy_ = angles;
  turnedFrom_ = from;
  turned_ = t.localRotation();
  hasTurned_ = true;
}

bool VEKO_Caliper::SameValues(engine::Vector3 angles, engine::Quaternion now, engine::Quaternion from) const {
  // Compared as values (0 and -0 alike), as the turn they make is.
#if defined(__SSE__)
  const __m128 a = _mm_setr_ps(angles.x, angles.y, angles.z, 0);
  const __m128 b = _mm_setr_ps(turnedBy_.x, turnedBy_.y, turnedBy_.z, 0);
  const __m128 same =
      _mm_and_ps(_mm_cmpeq_ps(a, b), _mm_and_ps(_mm_cmpeq_ps(_mm_loadu_ps(&now.x), _mm_loadu_ps(&turned_.x)),
                                                _mm_cmpeq_ps(_mm_loadu_ps(&from.x), _mm_loadu_ps(&turnedFrom_.x))));
  return _mm_movemask_ps(same) == 0xf;
#else
  const auto same = [](engine::Quaternion a, engine::Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  };
  return angles.x == turnedBy_.x && angles.y == turnedBy_.y && angles.z == turnedBy_.z && same(now, turned_) &&
         same(from, turnedFrom_);
#endif
}
