#pragma once
// A body part held to the car by a configurable joint: loosens, then breaks away as damage lowers its strength.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Others/VEKO_Joint.h"

class VEKO_DetachablePart : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_DetachablePart, VEKO_Component)

  enum class DetachablePartType { Hood, Trunk, Door, Bumper_F, Bumper_R, Other };

  // Update sleeps while the part is sound (or gone): strength, the points and the torque are changed in play
  // through OnCollision, CheckJoint and OnRepair, which wake it.
  VEKO_Joint jointProperties;                                ///< the authored joint and pose, taken at creation
  engine::Ref<engine::Transform> COM;                        ///< centre-of-mass marker of the part
  std::vector<engine::Ref<engine::Collider>> partColliders;  ///< every collider on and below the part
  DetachablePartType partType = DetachablePartType::Hood;
  bool lockAtStart = true;
  float strength = 100;
  float originalStrength = 100;
  bool isDetachable = true;
  bool detached = false;
  int loosePoint = 50;                  ///< strength at or below which the part swings
  int detachPoint = 0;                  ///< strength at or below which a detachable part breaks away
  float deactiveAfterSeconds = 5;       ///< s between breaking away and switching off
  engine::Vector3 addTorqueAfterLoose;  ///< relative torque per m/s of forward speed while loose

  CD_FIELDS(COM, partType, lockAtStart, strength, isDetachable, loosePoint, detachPoint, deactiveAfterSeconds,
            addTorqueAfterLoose)

  engine::ConfigurableJoint* Joint();
  void Joint(engine::ConfigurableJoint* joint) { joint_.Reset(joint); }
  bool HasRecordedPose() const { return poseRecorded_; }
  engine::RigidBody* Rigid();

  void OnCollision(float impulse);
  void OnRepair();
  void CheckJoint();
  void GetJointProperties();
  engine::Routine Fix();
  engine::Routine DisablePart(float delay);

  // While locked on, the part rides as a box of the car's own body (its body and joint switched off); a
  // loosened or detached part is back on its joint. True when the state changed or already held.
  bool Weld(bool on);
  bool welded() const { return welded_; }

  void AttachToCarController() override;
  void Update() override;

 private:
  engine::Ref<engine::ConfigurableJoint> joint_;
  engine::Ref<engine::RigidBody> rigid_;
  bool poseRecorded_ = false;  ///< jointProperties holds a real joint and pose
  bool welded_ = false;
};

CD_ENUM_NAMES(VEKO_DetachablePart::DetachablePartType, "Hood", "Trunk", "Door", "Bumper_F", "Bumper_R", "Other")
