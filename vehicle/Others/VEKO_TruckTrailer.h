#pragma once
// A trailer: its own body, wheels and legs, coupled to a towing car by a configurable joint. While coupled
// the joint keeps its authored limits and the wheels roll with the car's throttle; uncoupled it is free,
// its legs show and its wheels brake.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_CarController;
#include "vehicle/Others/VEKO_TrailerAttacher.h"

class VEKO_TruckTrailer : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_TruckTrailer, VEKO_GenericComponent)

  static constexpr float kCooldownSeconds = 1;  ///< after a coupling change, before the next coupling
  static constexpr float kParkingBrake = 5000;  ///< N·m on every wheel while uncoupled
  static constexpr float kRestSpeed = 0.01f;    ///< m/s and rad/s below which the trailer is at rest

  struct TrailerWheel {
    engine::Ref<engine::WheelCollider> wheelCollider;
    engine::Ref<engine::Transform> wheelModel;
    bool steering = false;          ///< steers itself from its sideways slip
    float maxSteerAngle = 40;       ///< degrees
    engine::Vector3 localPosition;  ///< rest local position of the collider, taken on first use
    void Torque(float torque);
    void Brake(float torque);
    CD_PLAIN_FIELDS(wheelCollider, wheelModel, steering, maxSteerAngle, localPosition)
  };

  struct JointRestrictions {
    using Motion = engine::ConfigurableJoint::Motion;
    Motion motionX = Motion::Free, motionY = Motion::Free, motionZ = Motion::Free;
    Motion angularMotionX = Motion::Free, angularMotionY = Motion::Free, angularMotionZ = Motion::Free;
    void Get(const engine::ConfigurableJoint& joint);
    void Set(engine::ConfigurableJoint& joint) const;
    static void Reset(engine::ConfigurableJoint& joint);
  };

  engine::Ref<VEKO_CarController> attachedVehicle;
  engine::Ref<engine::RigidBody> rigid;
  engine::Ref<engine::ConfigurableJoint> joint;
  std::vector<TrailerWheel> trailerWheels;
  engine::Ref<engine::Transform> COM;
  engine::Ref<engine::SceneObject> legs;  ///< support legs shown while uncoupled
  bool isAtRest = false;
  float attachCooldown = 0;  ///< s, 0..1
  engine::Ref<VEKO_TrailerAttacher> attacher;
  bool attached = false;
  JointRestrictions jointRestrictions;

  CD_FIELDS(trailerWheels, COM, legs, attacher)

  // Ignored during the cool-down.
  void AttachTrailer(VEKO_CarController* vehicle);
  void DetachTrailer();
  CD_METHODS(DetachTrailer)

  // Design-time set-up: the centre-of-mass marker, wheel folders and the front attacher, a 500 kg body.
  void Reset() override;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void AlignWheels();
  void AutoFocus(bool onTrailer);
};
