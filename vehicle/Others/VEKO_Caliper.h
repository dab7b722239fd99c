#pragma once
// A brake-caliper model kept at its wheel: follows the wheel's position, suspension and steering, never its spin.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

namespace engine {
class SceneObject;
class Transform;
}
class VEKO_WheelCollider;

class VEKO_Caliper : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Caliper, VEKO_GenericComponent)

  engine::Ref<VEKO_WheelCollider> wheelCollider;
  engine::Ref<engine::SceneObject> pivot;  ///< made at creation under the wheel collider's object
  engine::Quaternion defaultLocalRotation = engine::Quaternion::identity();

  CD_FIELDS(wheelCollider)

  void Awake() override;
  void LateUpdate() override;

 private:
  // The angles and rotations equal to the ones the last turn was made for and left.
  bool SameValues(engine::Vector3 angles, engine::Quaternion now, engine::Quaternion from) const;
  // The pivot's transform, kept with a handle to the pivot it belongs to: reached without the pivot object.
  engine::Ref<engine::SceneObject> keptPivot_;
  engine::Transform* pivotTransform_ = nullptr;
  // The angles the pivot's rotation was last worked out from, and that rotation.
  engine::Vector3 turnedBy_;
  engine::Quaternion turnedFrom_ = engine::Quaternion::identity();
  engine::Quaternion turned_ = engine::Quaternion::identity();
  bool hasTurned_ = false;
  // The lift along the pivot's up for the local rotation and length it was worked out for.
  engine::Quaternion liftFor_;
  float liftLength_ = 0;
  engine::Vector3 lift_;
  bool hasLift_ = false;
  // The local position last written, to leave a pivot at rest untouched.
  engine::Vector3 placed_;
  bool hasPlaced_ = false;
  // The caster and camber turns for the angles they were made from: read only for a new rotation, so last.
  float tiltBy_[2] = {0, 0};
  engine::Quaternion casterTurn_, camberTurn_;
  bool hasTilt_ = false;
};
