// Detachable parts' thresholds and repair, and the trigger zones that act on cars.
#include <gtest/gtest.h>

#include "DamageRig.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Others/VEKO_DetachablePart.h"
#include "vehicle/Props/VEKO_Prop.h"
#include "vehicle/Props/VEKO_RepairStation.h"
#include "vehicle/Props/VEKO_SpeedLimiter.h"
#include "vehicle/Props/VEKO_SpikeStrip.h"

using engine::Vector3;
using veko_test::DamageRig;

namespace {

VEKO_DetachablePart& AddHood(DamageRig& rig, bool withJoint) {
  auto& obj = rig.car->sceneObject().CreateChild("Hood");
  obj.SetActive(false);
  obj.transform().SetLocalPosition({0, 0.9f, 1.2f});
  auto& body = obj.AddComponent<engine::RigidBody>();
  body.useGravity = false;
  obj.AddComponent<engine::BoxCollider>().size = {1.4f, 0.05f, 1};
  if (withJoint) obj.AddComponent<engine::ConfigurableJoint>().connectedBody.Reset(rig.car->Rigid());
  auto& part = obj.AddComponent<VEKO_DetachablePart>();
  obj.SetActive(true);
  return part;
}

}  // namespace

TEST(DetachablePart, LoosensThenBreaksAwayAndRepairPutsItBack) {
  DamageRig rig(false);
  VEKO_DetachablePart& part = AddHood(rig, true);
  rig.t.Frames(1);
  engine::ConfigurableJoint& joint = *part.Joint();
  EXPECT_EQ(joint.xMotion, engine::ConfigurableJoint::Motion::Locked);
  part.OnCollision(10);  // 100 - 50: loose
  EXPECT_FLOAT_EQ(part.strength, 50);
  EXPECT_EQ(joint.angularXMotion, part.jointProperties.angularXMotion);
  EXPECT_FALSE(part.detached);
  part.OnCollision(30);
  EXPECT_EQ(part.strength, 0);  // never below zero
  EXPECT_TRUE(part.detached);
  EXPECT_EQ(part.sceneObject().parent(), nullptr);
  part.OnCollision(5);
  EXPECT_EQ(part.strength, 0);
  part.OnRepair();
  rig.t.Frames(300);  // past the wait after detaching: a repaired part stays on
  EXPECT_TRUE(part.sceneObject().activeSelf());
  EXPECT_EQ(part.sceneObject().parent(), &rig.car->sceneObject());
  EXPECT_LT((part.transform().localPosition() - Vector3{0, 0.9f, 1.2f}).magnitude(), 1e-4f);
  EXPECT_EQ(part.strength, part.originalStrength);
  EXPECT_EQ(part.Joint()->zMotion, engine::ConfigurableJoint::Motion::Locked);
}

// Locked on, the hood is a box of the car's body (its own body and joint off, its mass carried by the
// car); loose it is back on its joint, and a repair locks it into the body again.
TEST(DetachablePart, LockedPartRidesInTheCarBodyUntilItLoosens) {
  DamageRig rig(false);
  VEKO_DetachablePart& part = AddHood(rig, true);
  rig.t.Frames(1);
  engine::RigidBody& car = *rig.car->Rigid();
  const float carMass = car.mass;
  auto hitFromAbove = [&] {
    engine::RaycastHit hit;
    const Vector3 top = part.transform().TransformPoint({0, 1, 0});
    return engine::Physics::Raycast(top, Vector3{0, -1, 0}, hit, 1.5f) ? hit.rigidbody() : nullptr;
  };
  ASSERT_TRUE(part.welded());
  EXPECT_FALSE(part.Rigid()->enabled());
  EXPECT_FALSE(part.Joint()->enabled());
  EXPECT_EQ(hitFromAbove(), &car);
  EXPECT_FLOAT_EQ(car.mass, carMass);
  const Vector3 weldedInertia = car.inertiaTensor();  // the hood's mass rides on the car

  part.OnCollision(10);  // loose
  rig.t.Frames(1);
  EXPECT_FALSE(part.welded());
  EXPECT_TRUE(part.Rigid()->enabled());
  EXPECT_TRUE(part.Joint()->enabled());
  EXPECT_EQ(hitFromAbove(), part.Rigid());
  EXPECT_LT(car.inertiaTensor().x, weldedInertia.x);

  part.OnCollision(10);  // off
  ASSERT_TRUE(part.detached);
  EXPECT_FALSE(part.welded());
  part.OnRepair();
  rig.t.Frames(2);
  EXPECT_TRUE(part.welded());
  EXPECT_EQ(hitFromAbove(), &car);
  EXPECT_NEAR(car.inertiaTensor().x, weldedInertia.x, 1e-3f);
}

// A sound part sleeps through its Update; the hit that loosens it wakes it, so its push after loosening
// starts on the very next frame: against a twin car without the push, its hood turns from then on.
TEST(DetachablePart, SleepsWhileSoundAndTheHitThatLoosensItStartsItsPushAtOnce) {
  auto spin = [](Vector3 torque, bool& sleptWhileSound, bool& awakeAfterHit) {
    DamageRig rig(false);
    VEKO_DetachablePart& part = AddHood(rig, true);
    part.addTorqueAfterLoose = torque;
    rig.t.Frames(2);
    sleptWhileSound = part.asleep(engine::Component::kUpdatePhase);
    rig.car->Rigid()->useGravity = false;
    rig.car->Rigid()->SetVelocity({0, 0, 8});
    part.OnCollision(10);  // loose, still on
    awakeAfterHit = !part.asleep(engine::Component::kUpdatePhase);
    rig.t.Frames(3);
    return part.Rigid()->angularVelocity();
  };
  bool slept = false, awake = false, twinSlept = false, twinAwake = false;
  const Vector3 pushed = spin({0, 40, 0}, slept, awake);
  const Vector3 plain = spin({}, twinSlept, twinAwake);
  EXPECT_TRUE(slept);
  EXPECT_TRUE(awake);
  EXPECT_GT((pushed - plain).magnitude(), 1e-3f);
}

TEST(DetachablePart, NotDetachableStaysLooseAndDetachedOneSwitchesOff) {
  DamageRig rig(false);
  VEKO_DetachablePart& part = AddHood(rig, true);
  part.isDetachable = false;
  rig.t.Frames(1);
  part.OnCollision(50);
  EXPECT_FALSE(part.detached);
  EXPECT_EQ(part.sceneObject().parent(), &rig.car->sceneObject());
  part.isDetachable = true;
  part.OnCollision(1);
  EXPECT_TRUE(part.detached);
  rig.t.Frames(260, 0.02f);  // 5.2 s
  EXPECT_FALSE(part.sceneObject().activeSelf());
}

// A part authored without a joint has no pose to go back to: repair leaves it where it is.
TEST(DetachablePart, PartWithoutJointIsNotRepairedToTheOrigin) {
  DamageRig rig(false);
  engine::LogCapture log;
  VEKO_DetachablePart& part = AddHood(rig, false);
  EXPECT_TRUE(log.Contains("Configurable Joint not found for Hood!"));
  EXPECT_FALSE(part.enabled());
  const Vector3 where = part.transform().position();
  part.OnRepair();
  EXPECT_NE(part.Joint(), nullptr);
  EXPECT_LT((part.transform().position() - where).magnitude(), 1e-5f);
}

TEST(DetachablePart, DamageFallsOffWithDistanceFromTheCollider) {
  DamageRig rig(false);
  VEKO_DetachablePart& part = AddHood(rig, true);
  rig.t.Frames(1);
  rig.damage->meshDeformation = false;
  rig.damage->parts.emplace_back(&part);  // added after the damage part gathered its lists
  // 0.9 m straight above the box's top face: falloff 1 - 0.5 * 0.81.
  const Vector3 above = part.partColliders[0]->bounds().max() + Vector3{0, 0.9f, 0};
  rig.Hit(75000, {part.transform().position().x, above.y, part.transform().position().z});
  EXPECT_NEAR(part.strength, 100 - 5 * 10 * (1 - 0.5f * 0.81f), 1e-2f);
}

TEST(Zones, SpeedLimiterKeepsEachCarsDragAndNeverGoesNegative) {
  veko_test::VekoWorld t;
  auto& zone = t.world.CreateObject("Limiter").AddComponent<VEKO_SpeedLimiter>();
  auto& a = veko_test::MakeHub(t.world, "A");
  auto& b = veko_test::MakeHub(t.world, "B");
  auto* colliderA = &a.sceneObject().AddComponent<engine::BoxCollider>();
  auto* colliderB = &b.sceneObject().AddComponent<engine::BoxCollider>();
  t.Frames(1);
  a.Rigid()->drag = 0.05f;
  b.Rigid()->drag = 0.3f;
  a.speed = 100;
  b.speed = -20;  // reversing
  zone.OnTriggerStay(*colliderA);
  zone.OnTriggerStay(*colliderB);
  EXPECT_FLOAT_EQ(a.Rigid()->drag, 2);
  EXPECT_EQ(b.Rigid()->drag, 0);
  zone.OnTriggerExit(*colliderB);
  zone.OnTriggerExit(*colliderA);
  EXPECT_FLOAT_EQ(a.Rigid()->drag, 0.05f);
  EXPECT_FLOAT_EQ(b.Rigid()->drag, 0.3f);
  b.Rigid()->drag = 0.7f;
  zone.OnTriggerExit(*colliderB);  // never seen inside since: keeps its own
  EXPECT_FLOAT_EQ(b.Rigid()->drag, 0.7f);
  EXPECT_FLOAT_EQ(zone.originalDrag, 0.05f);
}

TEST(Zones, SpikeStripDeflatesOnlyWheelsOverItAndRepairStationAsks) {
  DamageRig rig;
  auto& strip = rig.t.world.CreateObject("Spikes");
  strip.transform().SetPosition({0, 0.4f, 1.2f});
  strip.AddComponent<engine::BoxCollider>().size = {4, 1, 0.5f};
  auto& spikes = strip.AddComponent<VEKO_SpikeStrip>();
  auto& body = rig.car->sceneObject().AddComponent<engine::BoxCollider>();
  rig.t.Frames(1);
  EXPECT_TRUE(spikes.boxCollider->isTrigger);
  spikes.OnTriggerStay(body);
  int flat = 0;
  for (const auto& w : rig.car->AllWheelColliders()) flat += w->deflated ? 1 : 0;
  EXPECT_EQ(flat, 2);
  EXPECT_TRUE(rig.damage->deformingNow);
  EXPECT_FALSE(rig.damage->repaired);
  auto& station = rig.t.world.CreateObject("Station").AddComponent<VEKO_RepairStation>();
  station.OnTriggerEnter(body);
  rig.t.Frames(1);
  for (const auto& w : rig.car->AllWheelColliders()) EXPECT_FALSE(w->deflated);
  EXPECT_TRUE(rig.damage->repaired);
}

TEST(Zones, PropBreaksOnlyFromAHardHit) {
  struct Case {
    float impulse, after;
    bool gone;
  } cases[] = {{99, 3, false}, {100, 3, true}, {5000, 0, false}};
  for (const Case& c : cases) {
    veko_test::VekoWorld t;
    auto& obj = t.world.CreateObject("Cone");
    auto& prop = obj.AddComponent<VEKO_Prop>();
    prop.destroyAfterCollision = c.after;
    engine::Ref<engine::SceneObject> alive(&obj);  // reads empty once the prop is gone
    t.Frames(1);
    engine::Collision hit;
    hit.impulse = {c.impulse, 0, 0};
    prop.OnCollisionEnter(hit);
    t.Frames(140);  // 2.8 s
    EXPECT_TRUE(alive) << c.impulse;
    t.Frames(20);
    EXPECT_EQ(!alive, c.gone) << c.impulse;
  }
}
