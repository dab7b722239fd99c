#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include "VekoTestCar.h"

#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

namespace {

struct AxleRig {
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world);
  VEKO_Axles& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  VEKO_Axle& front = AddAxle(manager, "Front", 1.2f);
  VEKO_WheelCollider& left = *front.leftWheelCollider;
  VEKO_WheelCollider& right = *front.rightWheelCollider;
};

}  // namespace

TEST(WheelCollider, MotorTorqueIsSummedSignLimitedAndCleared) {
  struct Case {
    std::vector<float> requests;
    float applied;
  };
  for (Case c : {Case{{100, 100}, 200}, Case{{-0.5f}, 0}, Case{{-50}, -50}, Case{{50}, 50}}) {
    AxleRig r;
    for (float q : c.requests) r.left.AddMotorTorque(q);
    r.left.FixedUpdate();
    EXPECT_FLOAT_EQ(r.left.WheelCollider()->motorTorque, c.applied);
    r.left.FixedUpdate();
    EXPECT_FLOAT_EQ(r.left.WheelCollider()->motorTorque, 0);
  }
}

TEST(WheelCollider, AntiLockCutReleasesTheBrakeForOneStep) {
  for (float cut : {1.0f, 0.5f}) {
    AxleRig r;
    r.left.AddBrakeTorque(1000);
    r.left.CutBrakeABS(cut);
    r.left.FixedUpdate();
    EXPECT_FLOAT_EQ(r.left.WheelCollider()->brakeTorque, 1000 * (1 - cut));
  }
}

TEST(WheelCollider, InnerWheelSteersMore) {
  AxleRig r;
  r.left.ApplySteering(10);
  r.right.ApplySteering(10);
  EXPECT_NEAR(r.right.WheelCollider()->steerAngle, 11.53f, 0.01f);
  EXPECT_NEAR(r.left.WheelCollider()->steerAngle, 9.21f, 0.01f);
  r.left.ApplySteering(-10);
  EXPECT_NEAR(r.left.WheelCollider()->steerAngle, -11.53f, 0.01f);
}

TEST(WheelCollider, DeflateUsesTheRadiusBeforeTheFirstDeflation) {
  AxleRig r;
  r.left.Inflate();  // a sound tyre: nothing
  EXPECT_FLOAT_EQ(r.left.WheelCollider()->radius, 0.3f);
  r.left.Deflate();
  r.left.Deflate();
  EXPECT_FLOAT_EQ(r.left.WheelCollider()->radius, 0.24f);
  r.left.Inflate();
  r.left.Deflate();
  EXPECT_FLOAT_EQ(r.left.WheelCollider()->radius, 0.24f);
  r.left.Inflate();
  EXPECT_FLOAT_EQ(r.left.WheelCollider()->radius, 0.3f);
}

TEST(WheelCollider, TyreTemperatureStaysInRange) {
  AxleRig r;
  r.left.totalWheelTemp = 21;
  for (int i = 0; i < 100; ++i) r.left.FixedUpdate();
  EXPECT_FLOAT_EQ(r.left.totalWheelTemp, 20);
}

// The anti-roll bar reads each wheel's travel as the local height of its ground hit; the force it adds must
// stay the same to the bit, so the short read must give what the full inverse pose gives.
TEST(Axle, WheelLocalHeightMatchesTheInversePoseBitForBit) {
  struct Case {
    const char* name;
    engine::Quaternion rootTurn, wheelTurn;
    engine::Vector3 rootScale;
  };
  const engine::Quaternion id = engine::Quaternion::identity();
  const Case cases[] = {
      {"level", id, id, {1, 1, 1}},
      {"rolled and pitched car", engine::Quaternion::Euler(7.5f, -131, 12), id, {1, 1, 1}},
      {"steered wheel", engine::Quaternion::Euler(-3, 20, 1), engine::Quaternion::Euler(0, 31, -4), {1, 1, 1}},
      {"scaled car", engine::Quaternion::Euler(0, 45, 0), id, {1.25f, 0.8f, 2}},
      {"flattened car", engine::Quaternion::Euler(0, 10, 0), id, {1, 0, 1}},  // singular: the full route's zero
  };
  const engine::Vector3 points[] = {{0, 0, 0}, {3.1f, -0.2f, 7.9f}, {-1e3f, 12.5f, 4e2f}, {0.81f, 0.1f, 1.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VekoWorld t;
    engine::SceneObject& root = t.world.CreateObject("Car");
    engine::SceneObject& wheel = root.CreateChild("Wheel");
    wheel.transform().SetLocalPosition({0.8f, 0.42f, 1.3f});
    wheel.transform().SetLocalRotation(c.wheelTurn);
    root.transform().SetLocalScale(c.rootScale);
    // Read once with the pose up to date and once just after a move has made it stale.
    for (int pass = 0; pass < 2; ++pass) {
      root.transform().SetPositionAndRotation({4.5f, 0.6f + pass, -12}, c.rootTurn);
      if (pass == 0) (void)wheel.transform().position();
      for (engine::Vector3 p : points) {
        const float got = veko::InverseTransformPointY(wheel.transform(), p);
        EXPECT_EQ(got, wheel.transform().InverseTransformPoint(p).y) << p.x << " " << p.y << " " << p.z;
      }
    }
  }
}

// The hub's signed speed and the aero's rolling direction read only the forward part of the velocity in the
// car's frame; the short read must give that part of the full inverse rotation to the bit, a rotation too
// small to invert (which the inverse reads as none) included.
TEST(Hub, ForwardPartMatchesTheInverseRotationBitForBit) {
  const engine::Quaternion turns[] = {engine::Quaternion::identity(),
                                      engine::Quaternion::Euler(7.5f, -131, 12),
                                      engine::Quaternion::Euler(-89.9f, 3, 170),
                                      {0.3f, -0.1f, 0.7f, 0.2f},  // not of unit length
                                      {0, 0, 0, 0},
                                      {1e-12f, 0, 0, 1e-12f}};
  const engine::Vector3 velocities[] = {{0, 0, 0}, {0, 0, -0.0f}, {3.1f, -0.2f, 27.9f}, {-1e3f, 12.5f, -4e2f}};
  for (engine::Quaternion q : turns)
    for (engine::Vector3 v : velocities) {
      const float full = (engine::Quaternion::Inverse(q) * v).z;
      const float got = veko::InverseRotateZ(q, v);
      EXPECT_TRUE(veko::SameBits(got, full)) << q.x << " " << q.y << " " << q.z << " " << q.w << " / " << v.x << " "
                                             << v.y << " " << v.z << ": " << got << " vs " << full;
    }
}

TEST(Axle, SteeringSlewsThreeDegreesPerStep) {
  AxleRig r;
  r.front.steerInput = 1;
  r.front.FixedUpdate();
  EXPECT_FLOAT_EQ(r.front.steerAngle, 3);
  for (int i = 1; i < 13; ++i) r.front.FixedUpdate();
  EXPECT_LT(r.front.steerAngle, 40);
  r.front.FixedUpdate();
  EXPECT_FLOAT_EQ(r.front.steerAngle, 40);
}

TEST(Axle, BrakeAndHandbrakeShares) {
  struct Case {
    float brake, handbrake, perWheel;
  };
  for (Case c : {Case{1, 0, 1625}, Case{0, 0.19f, 0}, Case{0, 0.2f, 500}}) {
    AxleRig r;
    r.front.isBrake = true;
    r.front.isHandbrake = true;
    r.front.brakeMultiplier = 0.65f;
    r.front.brakeInput = c.brake;
    r.front.handbrakeInput = c.handbrake;
    r.front.FixedUpdate();
    EXPECT_FLOAT_EQ(r.left.brakeTorque, c.perWheel);
    EXPECT_FLOAT_EQ(r.right.brakeTorque, c.perWheel);
  }
}

TEST(Axle, ParkBrakesWithFullTorque) {
  AxleRig r;
  auto& g = AddPart<VEKO_Gearbox>(r.car.sceneObject(), "Gearbox");
  g.transmissionType = VEKO_Gearbox::TransmissionType::Automatic_DNRP;
  g.automaticGearSelector = VEKO_Gearbox::SemiAutomaticDNRPGear::P;
  r.front.isBrake = true;
  r.front.brakeMultiplier = 0.65f;
  r.front.FixedUpdate();
  EXPECT_FLOAT_EQ(r.left.brakeTorque, 2500);
}

namespace {

// A slab of ground under one side of the rig, its top 0.1 m below the car's origin.
void Slab(engine::World& w, float x, std::shared_ptr<engine::PhysicsMaterial> material) {
  auto& o = w.CreateObject("Slab");
  o.transform().SetPosition({x, -0.6f, 0});
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.size = {1.4f, 1, 6};
  box.material = std::move(material);
}

const VEKO_GroundMaterials::GroundMaterialFrictions& Entry(int i) {
  return VEKO_GroundMaterials::Instance()->frictions[static_cast<size_t>(i)];
}

}  // namespace

// Each wheel looks up the material under its own contact: its curves take that ground's stiffness and its
// damping that ground's rolling resistance; an unlisted material and the air fall back to entry 0.
TEST(WheelCollider, GroundMaterialIsLookedUpPerWheel) {
  VEKO_GroundMaterials* table = VEKO_GroundMaterials::Instance();
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->frictions.size(), 3u);
  struct Case {
    std::shared_ptr<engine::PhysicsMaterial> left, right;
    int leftIndex, rightIndex;
  };
  auto unlisted = std::make_shared<engine::PhysicsMaterial>();
  for (const Case& c : {Case{Entry(1).groundMaterial, Entry(2).groundMaterial, 1, 2},
                        Case{unlisted, Entry(1).groundMaterial, 0, 1}, Case{Entry(2).groundMaterial, nullptr, 2, 0}}) {
    AxleRig r;
    if (c.left) Slab(r.t.world, -0.75f, c.left);
    if (c.right) Slab(r.t.world, 0.75f, c.right);
    r.t.Frames(3);
    EXPECT_EQ(r.left.isGrounded, true);
    EXPECT_EQ(r.right.isGrounded, c.right != nullptr);
    for (auto [wheel, index] : {std::pair{&r.left, c.leftIndex}, std::pair{&r.right, c.rightIndex}}) {
      EXPECT_EQ(wheel->groundIndex, index);
      engine::WheelCollider* wc = wheel->WheelCollider();
      EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, Entry(index).forwardStiffness) << index;
      EXPECT_FLOAT_EQ(wc->sidewaysFriction.stiffness, Entry(index).sidewaysStiffness) << index;
      EXPECT_FLOAT_EQ(wc->wheelDampingRate, Entry(index).damp) << index;
    }
  }
}

// Sideways stiffness: the ground's, times the traction helper's factor, times (1 - handbrake share / 5); a
// flat tyre halves both curves. The handbrake share is used once.
TEST(WheelCollider, HandbrakeTractionHelperAndFlatTyreScaleTheStiffness) {
  struct Case {
    float handbrakeTorque, helped;
    bool flat;
    float forward, sideways;  // factors on the ground's stiffness
  };
  for (const Case& c :
       {Case{0, 1, false, 1, 1}, Case{1000, 1, false, 1, 0.8f}, Case{500, 1, false, 1, 0.9f},
        Case{0, 0.5f, false, 1, 0.5f}, Case{0, 1, true, 0.5f, 0.5f}, Case{1000, 0.5f, true, 0.5f, 0.2f}}) {
    AxleRig r;
    r.left.connectedAxle.Reset(&r.front);
    r.front.tractionHelpedSidewaysStiffness = c.helped;
    if (c.flat) r.left.Deflate();
    r.left.AddHandbrakeTorque(c.handbrakeTorque);
    r.left.FixedUpdate();
    engine::WheelCollider* wc = r.left.WheelCollider();
    EXPECT_NEAR(wc->forwardFriction.stiffness, c.forward * Entry(0).forwardStiffness, 1e-5f);
    EXPECT_NEAR(wc->sidewaysFriction.stiffness, c.sideways * Entry(0).sidewaysStiffness, 1e-5f)
        << c.handbrakeTorque << " " << c.helped << " " << c.flat;
    r.left.FixedUpdate();
    EXPECT_NEAR(wc->sidewaysFriction.stiffness,
                (c.sideways / (1 - std::min(c.handbrakeTorque / 1000, 1.0f) / 5)) * Entry(0).sidewaysStiffness, 1e-5f);
  }
}

// Drift mode: the drift factor follows the sideways speed squared / 50, and shifts the curve values within
// their bounds: rear grip falls at the peak and rises beyond it, front and sideways grip fall.
TEST(WheelCollider, DriftModeShiftsTheCurveValuesWithinBounds) {
  AxleRig r;
  VEKO_Axle& rear = AddAxle(r.manager, "Rear", -1.2f);
  VEKO_WheelCollider& back = *rear.leftWheelCollider;
  for (VEKO_WheelCollider* w : {&r.left, &back}) {
    w->SetFrictionCurvesForward(0.4f, 1, 0.8f, 0.5f);
    w->SetFrictionCurvesSideways(0.4f, 1, 0.5f, 0.75f);
    w->driftMode = true;
  }
  r.car.Rigid()->SetVelocity({10, 0, 0});  // sliding sideways at 10 m/s: the factor heads for 2
  const float step = 0.1f;                 // 5 x the fixed step of 0.02 s
  r.left.FixedUpdate();
  back.FixedUpdate();
  float df = 2 * step;
  EXPECT_NEAR(r.left.driftFactor, df, 1e-4f);
  EXPECT_NEAR(back.forwardFrictionCurve.extremumValue, 1 - df, 1e-4f);
  EXPECT_NEAR(back.forwardFrictionCurve.asymptoteValue, 0.75f, 1e-4f);  // 0.5 + 0.2 lifted to the lower bound
  EXPECT_NEAR(r.left.forwardFrictionCurve.extremumValue, 1 - 2 * df, 1e-4f);
  EXPECT_NEAR(r.left.forwardFrictionCurve.asymptoteValue, 0.375f, 1e-4f);  // half the lower bound
  EXPECT_NEAR(r.left.sidewaysFrictionCurve.extremumValue, 1 - df, 1e-4f);
  EXPECT_NEAR(r.left.sidewaysFrictionCurve.asymptoteValue, 0.75f - df, 1e-4f);
  EXPECT_FLOAT_EQ(r.left.forwardFrictionCurve.extremumSlip, 0.4f);  // slips stay
  for (int i = 0; i < 200; ++i) r.left.FixedUpdate();
  EXPECT_NEAR(r.left.driftFactor, 2, 1e-3f);
  EXPECT_FLOAT_EQ(r.left.sidewaysFrictionCurve.extremumValue, r.left.minSidewaysStiffness);
  EXPECT_FLOAT_EQ(r.left.forwardFrictionCurve.extremumValue, 0.5f * r.left.minForwardStiffness);
}
