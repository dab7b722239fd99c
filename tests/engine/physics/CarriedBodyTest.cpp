// Bodies that ride below another moving body in the transform tree, held to it by a joint.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;
using M = ConfigurableJoint::Motion;

namespace {

struct PartLayout {
  const char* name;
  Vector3 local;   // rest position below the car root
  Vector3 size;    // box
  Vector3 anchor;  // hinge point in the part's space
  bool hinged;     // swings about the vertical hinge, 0..60°
};

struct Part {
  RigidBody* body = nullptr;
  ConfigurableJoint* joint = nullptr;
  Vector3 rest;
  Vector3 anchor;
};

Part AddPart(TestCar& car, const PartLayout& layout) {
  SceneObject& o = car.root->CreateChild(layout.name);
  o.transform().SetLocalPosition(layout.local);
  o.AddComponent<BoxCollider>().size = layout.size;
  Part p;
  p.body = &o.AddComponent<RigidBody>();
  p.body->mass = 8;
  p.joint = &o.AddComponent<ConfigurableJoint>();
  ConfigurableJoint& j = *p.joint;
  j.connectedBody = car.body;
  j.anchor = layout.anchor;
  j.axis = Vector3::up();
  j.secondaryAxis = Vector3::forward();
  j.xMotion = j.yMotion = j.zMotion = M::Locked;
  j.angularYMotion = j.angularZMotion = M::Locked;
  j.angularXMotion = layout.hinged ? M::Limited : M::Locked;
  j.lowAngularXLimit.limit = 0;
  j.highAngularXLimit.limit = 60;
  p.rest = layout.local;
  p.anchor = layout.anchor;
  return p;
}

const PartLayout kParts[] = {
    {"Hood", {0, 1.17f, 1.5f}, {1.6f, 0.06f, 1.2f}, {0, 0, -0.6f}, false},
    {"Bumper", {0, 0.6f, 2.25f}, {1.8f, 0.3f, 0.2f}, {0, 0, 0}, false},
    {"DoorLeft", {-0.93f, 0.8f, 0.2f}, {0.06f, 0.6f, 1.1f}, {0, 0, 0.55f}, true},
    {"DoorRight", {0.93f, 0.8f, 0.2f}, {0.06f, 0.6f, 1.1f}, {0, 0, 0.55f}, true},
};

class CarriedBodyTest : public WorldTest {
 protected:
  CarriedBodyTest() {
    Ground(world);
    // Freed body slots are reused last-freed first, so the car's body lands behind its parts: the parts
    // are stepped and written before the body that carries them.
    std::vector<SceneObject*> placeholders;
    for (int i = 0; i < 5; ++i)
      placeholders.push_back(&Box(world, "Placeholder", {0, -50.0f - 2 * i, 0}).sceneObject());
    for (SceneObject* o : placeholders) world.Destroy(o);
    Frames(1);
    car = std::make_unique<TestCar>(world, Vector3{0, 0.1f, 0});
    for (const PartLayout& s : kParts) parts.push_back(AddPart(*car, s));
  }

  // Worst distance of a part's hinge point from its rest spot on the car, and worst angle off rest.
  void Measure(float& worstOffset, float& worstAngle, bool& finite) {
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& p = parts[i];
      const Transform& t = p.body->transform();
      finite = finite && t.position().isFinite();
      const Transform& root = car->root->transform();
      Vector3 hinge = root.InverseTransformPoint(t.TransformPoint(p.anchor));
      worstOffset = std::max(worstOffset, (hinge - (p.rest + p.anchor)).magnitude());
      Quaternion rel = Quaternion::Inverse(root.rotation()) * t.rotation();
      float angle = Quaternion::Angle(rel, Quaternion::identity());
      if (kParts[i].hinged) angle = std::max(0.0f, angle - 60);  // within the hinge's range is fine
      worstAngle = std::max(worstAngle, angle);
    }
  }

  std::unique_ptr<TestCar> car;
  std::vector<Part> parts;
};

}  // namespace

TEST_F(CarriedBodyTest, PartsStayOnTheCarThroughAHardDrive) {
  Seconds(1);
  float offset = 0, angle = 0;
  bool finite = true;
  // Full throttle to 80 km/h, brake hard, then a fast turn.
  float top = 0;
  int phase = 0, frames = 0;
  while (frames++ < 2000 && phase < 3) {
    float v = car->ForwardSpeed();
    top = std::max(top, v);
    if (phase == 0) {
      car->Drive(1, 0, 0, 0);
      if (v * 3.6f >= 80) phase = 1;
    } else if (phase == 1) {
      car->Drive(0, 3000, 1500, 0);
      if (v < 12) phase = 2, frames = 1500;
    } else {
      car->Drive(0.7f, 0, 0, 25);
      if (frames > 1800) phase = 3;
    }
    Frames(1);
    Measure(offset, angle, finite);
  }
  EXPECT_EQ(phase, 3);
  EXPECT_GE(top * 3.6f, 80.0f);
  EXPECT_TRUE(finite);
  EXPECT_LT(offset, 0.03f);
  EXPECT_LT(angle, 2.0f);
}

TEST_F(CarriedBodyTest, MovingTheCarOrThePartFromOutsideTeleportsIt) {
  Seconds(0.5f);
  // The car picked up and put down elsewhere takes its parts along: moved plainly, held kinematic through
  // the move (as a reset does), and made kinematic by its field, so the body is rebuilt at the step.
  enum class Hold { None, Setter, Field };
  for (Hold hold : {Hold::None, Hold::Setter, Hold::Field}) {
    SCOPED_TRACE(static_cast<int>(hold));
    if (hold == Hold::Setter) car->body->SetKinematic(true);
    if (hold == Hold::Field) car->body->isKinematic = true;
    const float x = hold == Hold::None ? 40.0f : hold == Hold::Setter ? -40.0f : 0.0f;
    car->root->transform().SetPositionAndRotation({x, 0.1f, -20}, Quaternion::Euler(0, 90, 0));
    Frames(1);
    car->body->SetKinematic(false);
    Frames(5);
    float offset = 0, angle = 0;
    bool finite = true;
    Measure(offset, angle, finite);
    EXPECT_LT(offset, 0.03f);
    EXPECT_LT(angle, 2.0f);
    EXPECT_LT(car->body->velocity().magnitude(), 1.0f);  // not yanked back toward where the parts were
  }
  // A part's own pose set from outside moves its body there (a free part, so the joint does not pull back).
  ConfigurableJoint& j = *parts[0].joint;
  j.xMotion = j.yMotion = j.zMotion = M::Free;
  Transform& hood = parts[0].body->transform();
  hood.SetLocalPosition(hood.localPosition() + Vector3{0, 0.3f, 0});
  Frames(1);
  Vector3 local = car->root->transform().InverseTransformPoint(hood.position());
  EXPECT_NEAR(local.y, kParts[0].local.y + 0.3f, 0.02f);
}

TEST_F(CarriedBodyTest, AFreedPartFallsOffAndCanBePutBack) {
  Seconds(0.5f);
  Part& door = parts[2];
  ConfigurableJoint& j = *door.joint;
  j.xMotion = j.yMotion = j.zMotion = M::Free;
  j.angularXMotion = j.angularYMotion = j.angularZMotion = M::Free;
  door.body->sceneObject().SetParent(nullptr, true);
  car->Drive(1, 0, 0, 0);
  Seconds(3);
  Vector3 fallen = door.body->position();
  EXPECT_LT(fallen.y, 0.3f);  // lying on the ground, not riding along
  EXPECT_GT((car->position() - fallen).magnitude(), 5.0f);
  // Put back at its rest pose and locked: it rides with the car again.
  door.body->sceneObject().SetParent(car->root, true);
  door.body->transform().SetLocalPosition(door.rest);
  door.body->transform().SetLocalRotation(Quaternion::identity());
  door.body->SetVelocity(car->body->velocity());
  j.angularXMotion = M::Locked;
  j.xMotion = j.yMotion = j.zMotion = M::Locked;
  j.angularYMotion = j.angularZMotion = M::Locked;
  Seconds(2);
  Vector3 local = car->root->transform().InverseTransformPoint(door.body->position());
  EXPECT_LT((local - door.rest).magnitude(), 0.03f);
  EXPECT_TRUE(door.body->position().isFinite());
}
