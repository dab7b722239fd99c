#pragma once
// Shared set-up of the physics tests: ground, boxes, spheres and a four-wheel test car built in code.
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "support/Harness.h"

namespace physics_test {

using namespace engine;

inline SceneObject& Ground(World& w, std::shared_ptr<PhysicsMaterial> material = nullptr, float size = 2000) {
  SceneObject& g = w.CreateObject("Ground");
  g.transform().SetPosition({0, -0.5f, 0});
  auto& box = g.AddComponent<BoxCollider>();
  box.size = {size, 1, size};
  box.material = std::move(material);
  return g;
}

inline RigidBody& Box(World& w, const char* name, Vector3 pos, Vector3 size = Vector3::one(), float mass = 1) {
  SceneObject& o = w.CreateObject(name);
  o.transform().SetPosition(pos);
  o.AddComponent<BoxCollider>().size = size;
  auto& rb = o.AddComponent<RigidBody>();
  rb.mass = mass;
  return rb;
}

inline RigidBody& Ball(World& w, const char* name, Vector3 pos, float radius = 0.5f, float mass = 1) {
  SceneObject& o = w.CreateObject(name);
  o.transform().SetPosition(pos);
  o.AddComponent<SphereCollider>().radius = radius;
  auto& rb = o.AddComponent<RigidBody>();
  rb.mass = mass;
  return rb;
}

// A 1,350 kg front-engined sedan on four wheels, rear-wheel drive, with a simple drive and brake input.
class TestCar {
 public:
  static constexpr float kDriveTorque = 300.0f * 5.5f;  // engine N·m through one overall ratio, at the axle
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right
  // Grip multiplier per ground material; the same lookup the vehicle code does with its table.
  std::shared_ptr<PhysicsMaterial> slipperyMaterial;
  float slipperyStiffness = 1;

  TestCar(World& w, Vector3 position, float yawDeg = 0) {
    root = &w.CreateObject("TestCar");
    root->transform().SetPositionAndRotation(position, Quaternion::Euler(0, yawDeg, 0));
    auto& box = root->AddComponent<BoxCollider>();
    box.center = {0, 0.8f, 0};
    box.size = {1.8f, 0.7f, 4.4f};
    body = &root->AddComponent<RigidBody>();
    body->mass = 1350;
    body->SetCenterOfMass({0, 0.5f, 0.15f});
    const Vector3 spots[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      SceneObject& o = root->CreateChild(names[i]);
      o.transform().SetLocalPosition(spots[i]);
      auto& wc = o.AddComponent<WheelCollider>();
      wc.radius = 0.34f;
      wc.mass = 20;
      wc.suspensionDistance = 0.3f;
      wc.center = {0, 0.34f + 0.15f, 0};
      wheels[i] = &wc;
    }
  }

  // throttle 0..1 on the rear wheels, brake torques per wheel, steering in degrees on the front wheels.
  void Drive(float throttle, float frontBrake, float rearBrake, float steer) {
    for (int i = 0; i < 4; ++i) {
      WheelCollider& wc = *wheels[i];
      wc.motorTorque = i >= 2 ? throttle * kDriveTorque * 0.5f : 0;
      wc.brakeTorque = i < 2 ? frontBrake : rearBrake;
      wc.steerAngle = i < 2 ? steer : 0;
      WheelHit hit;
      float k = 1;
      if (slipperyMaterial && wc.GetGroundHit(hit) && hit.collider &&
          hit.collider->sharedMaterial() == slipperyMaterial.get())
        k = slipperyStiffness;
      wc.forwardFriction.stiffness = k;
      wc.sidewaysFriction.stiffness = k;
    }
  }
  float ForwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform().forward()); }
  Vector3 position() const { return root->transform().position(); }
};

}  // namespace physics_test
