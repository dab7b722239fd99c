#pragma once
// A body the physics world moves: mass, velocities, forces; its object's transform follows it each step.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
 public:
  CD_COMPONENT(RigidBody, Component)
  RigidBody();
  ~RigidBody() override;

  enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
  enum class Interpolation { None, Interpolate, Extrapolate };
  // Frozen world axes; combine with |.
  enum class Constraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };

  // Designer fields; writing them directly takes effect at the next physics step (or use the setters).
  float mass = 1;             ///< kg, above 0
  float drag = 0;             ///< linear damping, 1/s
  float angularDrag = 0.05f;  ///< angular damping, 1/s
  bool useGravity = true;
  bool isKinematic = false;                           ///< moved only by its transform and MovePosition/MoveRotation
  Interpolation interpolation = Interpolation::None;  ///< kept for callers; poses are written every step
  Constraints constraints = Constraints::None;
  float maxAngularVelocity = 7;  ///< rad/s
  CD_FIELDS(mass, drag, angularDrag, useGravity, isKinematic, interpolation, constraints)

  void SetMass(float kg);  // negative, zero or NaN refused with a log line
  void SetKinematic(bool kinematic);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  ///< rad/s, world axes
  void SetAngularVelocity(Vector3 w);

  // Centre of mass in the object's local space; computed from the colliders until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Diagonal inertia in the body's local axes, kg·m²; computed from the colliders until set.
  Vector3 inertiaTensor() const;
  void SetInertiaTensor(Vector3 diagonal);
  void ResetInertiaTensor();

  // Pose of the body (the object's world pose between steps).
  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(Vector3 p);     // teleports
  void SetRotation(Quaternion q);  // teleports
  // Moves the body at the next step; kinematic bodies sweep there and push what they meet.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  // Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world ----
  btRigidBody* bulletBody() const { return body_; }
  PhysicsWorld* physicsWorld() const { return physicsWorld_; }

 private:
  friend class PhysicsWorld;
  // Called for every force a script or wheel adds: the finite case stays inline.
  // A finite x gives x - x == +0 and an infinite or NaN one gives NaN, so one compare of the sum tells all three.
  bool CheckFinite(Vector3 v, const char* what) const {
    return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) == 0 || RefuseNotFinite(what);
  }
  bool RefuseNotFinite(const char* what) const;
  void ApplyForce(Vector3 force, Vector3 relPos, bool atPoint, ForceMode mode);
  void ApplyCentralForce(Vector3 force, ForceMode mode);
  void ApplyTorque(Vector3 torque, ForceMode mode);
  void Activate();

  PhysicsWorld* physicsWorld_ = nullptr;
  btRigidBody* body_ = nullptr;  // owned by the physics world while registered
  int slot_ = -1;
  // State kept while the body is not in a world.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 centerOfMass_;
  bool customCenterOfMass_ = false;
  Vector3 inertia_ = Vector3::one();
  bool customInertia_ = false;
  bool hasMoveTarget_ = false;
  bool hasRotateTarget_ = false;
  Vector3 moveTarget_;
  Quaternion rotateTarget_;
  mutable bool reportedBadInput_ = false;
};

constexpr RigidBody::Constraints operator|(RigidBody::Constraints a, RigidBody::Constraints b) {
  return static_cast<RigidBody::Constraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidBody::Constraints set, RigidBody::Constraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}
using ForceMode = RigidBody::ForceMode;

}  // namespace engine
CD_ENUM_NAMES(engine::RigidBody::Interpolation, "None", "Interpolate", "Extrapolate")
