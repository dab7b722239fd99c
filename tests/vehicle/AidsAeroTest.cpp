#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "VekoTestCar.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Others/VEKO_Joint.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_AeroDynamics.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

using namespace veko_test;

namespace {

struct AidRig {
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world);
  VEKO_Axles& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  VEKO_Axle& front = AddAxle(manager, "Front", 1.2f);
  VEKO_Axle& rear = AddAxle(manager, "Rear", -1.2f);
  VEKO_Stability& st = AddPart<VEKO_Stability>(car.sceneObject(), "Stability");
  AidRig() {
    for (VEKO_Axle* a : {&front, &rear}) a->isBrake = a->isPower = true;
    st.StartComponent();
    st.steeringHelper = st.tractionHelper = false;
  }
};

}  // namespace

TEST(Stability, AntiLockEngagesAtTheThreshold) {
  for (float brake : {0.7f, 0.69f}) {
    AidRig r;
    r.st.ESP = r.st.TCS = false;
    r.front.brakeInput = brake;
    r.front.leftWheelCollider->wheelSlipAmountForward = 0.5f;
    r.st.FixedUpdate();
    EXPECT_EQ(r.st.ABSEngaged, brake == 0.7f);
    EXPECT_EQ(r.front.leftWheelCollider->cutBrakeABS, brake == 0.7f ? 1.0f : 0.0f);
  }
}

// Without the brake pressed the slip times the brake is zero: that meets only a threshold of zero or less,
// whatever the slip, and an infinite slip gives no number at all.
TEST(Stability, AntiLockWithoutBrakeEngagesOnlyAtAThresholdOfZeroOrLess) {
  struct Case {
    float threshold, slip;
    bool slippingWheelCut;  // the other wheels do not slip
  };
  for (Case c : {Case{0.35f, 5, false}, Case{0, 5, true}, Case{-0.1f, 0, true}, Case{0, INFINITY, false}}) {
    AidRig r;
    r.st.ESP = r.st.TCS = false;
    r.st.engageABSThreshold = c.threshold;
    r.front.brakeInput = r.rear.brakeInput = 0;
    r.front.leftWheelCollider->wheelSlipAmountForward = c.slip;
    r.st.FixedUpdate();
    EXPECT_EQ(r.st.ABSEngaged, c.threshold <= 0) << c.threshold << " " << c.slip;
    EXPECT_EQ(r.front.leftWheelCollider->cutBrakeABS, c.slippingWheelCut ? 1.0f : 0.0f) << c.threshold;
    EXPECT_EQ(r.rear.leftWheelCollider->cutBrakeABS, c.threshold <= 0 ? 1.0f : 0.0f) << c.threshold;
  }
}

// An axle whose brakes are switched off after the start is no longer one the anti-lock works on.
TEST(Stability, AntiLockPassesAxlesWithoutBrakes) {
  AidRig r;
  r.st.ESP = r.st.TCS = false;
  r.front.isBrake = false;
  r.front.brakeInput = r.rear.brakeInput = 1;
  r.front.leftWheelCollider->wheelSlipAmountForward = 0.5f;
  r.rear.leftWheelCollider->wheelSlipAmountForward = 0.1f;
  r.st.FixedUpdate();
  EXPECT_FALSE(r.st.ABSEngaged);
  EXPECT_EQ(r.front.leftWheelCollider->cutBrakeABS, 0.0f);
  r.rear.leftWheelCollider->wheelSlipAmountForward = 0.5f;
  r.st.FixedUpdate();
  EXPECT_TRUE(r.st.ABSEngaged);
  EXPECT_EQ(r.rear.leftWheelCollider->cutBrakeABS, 1.0f);
}

TEST(Stability, StabilityProgramBrakesByTheOtherAxlesSlide) {
  AidRig r;
  r.st.ABS = r.st.TCS = false;
  r.front.leftWheelCollider->wheelSlipAmountSideways = 0.3f;
  r.front.rightWheelCollider->wheelSlipAmountSideways = 0.3f;
  r.rear.leftWheelCollider->wheelSlipAmountSideways = -0.1f;
  r.rear.rightWheelCollider->wheelSlipAmountSideways = -0.1f;
  r.st.FixedUpdate();
  EXPECT_TRUE(r.st.ESPEngaged);
  EXPECT_FLOAT_EQ(r.front.leftWheelCollider->brakeTorque, 50);
  EXPECT_FLOAT_EQ(r.front.rightWheelCollider->brakeTorque, 0);
}

// A wheel's forward slip is negative while it drives forwards: traction control cuts the wheels that spin
// in the direction of travel, never those that are braking.
TEST(Stability, TractionControlCutsOnlyWheelsSpinningInTheDirectionOfTravel) {
  for (int direction : {1, -1}) {
    AidRig r;
    r.st.ABS = r.st.ESP = false;
    r.car.direction = direction;
    r.front.leftWheelCollider->wheelSlipAmountForward = -0.4f * static_cast<float>(direction);  // spinning
    r.front.rightWheelCollider->wheelSlipAmountForward = 0.4f * static_cast<float>(direction);  // braking
    r.rear.leftWheelCollider->wheelSlipAmountForward = -0.3f * static_cast<float>(direction);   // below the threshold
    r.st.FixedUpdate();
    EXPECT_TRUE(r.st.TCSEngaged) << direction;
    EXPECT_FLOAT_EQ(r.front.leftWheelCollider->cutTractionTCS, 1) << direction;
    EXPECT_FLOAT_EQ(r.front.rightWheelCollider->cutTractionTCS, 0) << direction;
    EXPECT_FLOAT_EQ(r.rear.leftWheelCollider->cutTractionTCS, 0) << direction;
  }
}

TEST(Stability, DriftLimiterTakesSixPercentOfTheSpin) {
  AidRig r;
  r.st.ABS = r.st.ESP = r.st.TCS = false;
  r.st.driftAngleLimiter = true;
  auto* body = r.car.Rigid();
  body->SetVelocity({std::sin(31 * engine::Mathf::Deg2Rad) * 10, 0, std::cos(31 * engine::Mathf::Deg2Rad) * 10});
  body->SetAngularVelocity({0, 1, 0});
  r.st.FixedUpdate();
  EXPECT_NEAR(body->angularVelocity().y, 0.94f, 1e-4f);
}

TEST(AeroDynamics, OverturnedCarIsRightedAfterTheDelayAndTheTimerCarriesOver) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& aero = AddPart<VEKO_AeroDynamics>(car.sceneObject(), "Aero");
  car.transform().SetPositionAndRotation({0, 1, 0}, engine::Quaternion::Euler(0, 45, 180));
  t.Frames(100);  // 2 s on the roof
  EXPECT_NEAR(aero.upsideDownTimer, 2, 0.05f);
  car.transform().SetRotation(engine::Quaternion::identity());
  t.Frames(50);
  EXPECT_NEAR(aero.upsideDownTimer, 2, 0.05f);  // not cleared while upright
  car.transform().SetRotation(engine::Quaternion::Euler(0, 45, 180));
  t.Frames(52);
  EXPECT_NEAR(car.transform().position().y, 4, 0.05f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 45, 0.1f);
  EXPECT_NEAR(car.transform().up().y, 1, 1e-3f);
  EXPECT_TRUE(aero.COM());
  EXPECT_EQ(aero.COM()->localPosition(), engine::Vector3(0, -0.3f, 0));
}

// The roof check counts time only while the body's roll angle lies between 60 and 300 degrees, whatever
// the pitch and heading; a car tipped just short of that never counts.
TEST(AeroDynamics, OverturnTimerRunsExactlyWhileTheRollPassesSixty) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& aero = AddPart<VEKO_AeroDynamics>(car.sceneObject(), "Aero");
  const float pitches[] = {-80, -45, 0, 30, 85};
  const float rolls[] = {0, 45, 55, 59, 61, 70, 90, 120, 180, 240, 290, 299, 301, 330};
  for (float yaw : {0.0f, 135.0f})
    for (float pitch : pitches)
      for (float roll : rolls) {
        car.transform().SetPositionAndRotation({0, 1, 0}, engine::Quaternion::Euler(pitch, yaw, roll));
        const float readRoll = car.transform().eulerAngles().z;
        aero.upsideDownTimer = 0;
        aero.FixedUpdate();
        EXPECT_EQ(aero.upsideDownTimer > 0, readRoll > 60 && readRoll < 300)
            << "pitch " << pitch << " yaw " << yaw << " roll " << roll << " read " << readRoll;
      }
}

TEST(Bounds, IgnoresTrailsAndMeasuresUnrotated) {
  VekoWorld t;
  auto& trail = t.world.CreateObject("Trail");
  trail.AddComponent<engine::TrailRenderer>();
  EXPECT_EQ(VEKO_GetBounds::GetBoundsCenter(trail.transform()), engine::Vector3::zero());
  EXPECT_EQ(VEKO_GetBounds::MaxBoundsExtent(trail.transform()), 0);

  auto& box = t.world.CreateObject("Box");
  box.transform().SetLocalScale({4, 1, 1});
  box.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::MeshBuilder::MakeBox());
  box.AddComponent<engine::MeshRenderer>();
  float flat = VEKO_GetBounds::MaxBoundsExtent(box.transform());
  EXPECT_NEAR(flat, 2, 1e-3f);
  auto turned = engine::Quaternion::Euler(0, 90, 0);
  box.transform().SetRotation(turned);
  EXPECT_NEAR(VEKO_GetBounds::MaxBoundsExtent(box.transform()), flat, 1e-3f);
  EXPECT_EQ(box.transform().rotation(), turned);
}

TEST(Joint, RestoresAPartAfterLoosening) {
  VekoWorld t;
  auto& car = t.world.CreateObject("Car");
  auto& part = car.CreateChild("Door");
  part.transform().SetLocalPosition({0.8f, 0.5f, 0.2f});
  auto& joint = part.AddComponent<engine::ConfigurableJoint>();
  VEKO_Joint::LockPart(joint);
  joint.angularYMotion = engine::ConfigurableJoint::Motion::Limited;
  joint.angularYLimit.limit = 40;
  VEKO_Joint snapshot;
  snapshot.GetProperties(joint);
  VEKO_Joint::LoosePart(joint);
  part.SetParent(nullptr, true);
  part.transform().SetPosition({9, 9, 9});
  snapshot.SetProperties(joint);
  EXPECT_EQ(part.parent(), &car);
  EXPECT_EQ(part.transform().localPosition(), engine::Vector3(0.8f, 0.5f, 0.2f));
  EXPECT_EQ(joint.xMotion, engine::ConfigurableJoint::Motion::Locked);
  EXPECT_EQ(joint.angularYMotion, engine::ConfigurableJoint::Motion::Limited);
  EXPECT_FLOAT_EQ(joint.angularYLimit.limit, 40);
}

namespace {

// Velocity and spin after the body integrates one fixed step of what the aids or the aerodynamics added.
struct OneStep {
  engine::Vector3 dv, dw;
};
// A body of a car's size, so it integrates pushes and spins as a car would.
engine::RigidBody& CarBody(VekoWorld& t, VEKO_CarController& car) {
  car.sceneObject().AddComponent<engine::BoxCollider>().size = {1.8f, 1, 4.4f};
  engine::RigidBody& body = *car.Rigid();
  body.drag = 0;
  body.angularDrag = 0;
  t.Frames(1);           // the body takes the box's inertia
  body.angularDrag = 0;  // a preset may have set it in that frame
  return body;
}
OneStep Integrate(VekoWorld& t, engine::RigidBody& body, engine::Vector3 v0, engine::Vector3 w0) {
  t.Frames(1);
  return {body.velocity() - v0, body.angularVelocity() - w0};
}

}  // namespace

// The steering helper damps a sideways slide and the yaw rate in proportion to its strength, and pushes a
// steered car into its turn; at strength 0 it changes nothing.
TEST(Stability, SteeringHelperDampsSlidesAndHelpsIntoTheTurn) {
  struct Case {
    float strength, steerAngle;
  };
  float sideAfter[2] = {0, 0};
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{1, 20}}) {
    AidRig r;
    auto* body = &CarBody(r.t, r.car);  // the car's preset lands in this frame
    r.st.ABS = r.st.ESP = r.st.TCS = r.st.tractionHelper = false;
    r.st.steeringHelper = true;
    r.st.steerHelperStrength = c.strength;
    r.front.isGrounded = true;
    r.front.steerAngle = c.steerAngle;  // the hub reads it
    engine::Vector3 v0{2, 0, 20}, w0{0, 0.5f, 0};
    body->SetVelocity(v0);
    body->SetAngularVelocity(w0);
    r.car.Update();  // the hub's speed
    r.st.FixedUpdate();
    r.st.SetEnabled(false);
    OneStep d = Integrate(r.t, *body, v0, w0);
    if (c.strength == 0) {
      EXPECT_NEAR(d.dv.magnitude(), 0, 1e-4f);
      EXPECT_NEAR(d.dw.magnitude(), 0, 1e-4f);
    } else if (c.steerAngle == 0) {
      EXPECT_LT(body->velocity().x, v0.x - 0.1f);  // the slide is damped
      EXPECT_LT(body->angularVelocity().y, w0.y - 0.01f);
      sideAfter[0] = body->velocity().x;
    } else {
      sideAfter[1] = body->velocity().x;
    }
  }
  EXPECT_GT(sideAfter[1], sideAfter[0]);  // steering right adds a push to the right
}

// The traction helper takes grip from the front wheels only while the body's drift angle and the steering
// have opposite signs, the more the faster the car yaws.
TEST(Stability, TractionHelperLowersFrontGripOnlyWhenDriftAndSteeringDisagree) {
  struct Case {
    float slideX, steer, yaw, expected;
  };
  for (const Case& c :
       {Case{3, 10, 2, 0.8f}, Case{-3, 10, 2, 1}, Case{3, 10, 20, 0}, Case{-3, -10, 2, 0.8f}, Case{0, 10, 2, 1}}) {
    AidRig r;
    r.st.ABS = r.st.ESP = r.st.TCS = false;
    r.st.tractionHelper = true;
    r.st.tractionHelperStrength = 0.1f;
    r.front.isGrounded = true;
    r.front.steerAngle = c.steer;
    r.car.Rigid()->SetVelocity({c.slideX, 0, 15});
    r.car.Rigid()->SetAngularVelocity({0, c.yaw, 0});
    r.st.FixedUpdate();
    EXPECT_NEAR(r.front.tractionHelpedSidewaysStiffness, c.expected, 1e-5f) << c.slideX << " " << c.yaw;
  }
}

// Both helpers leave a car in the air, or a body the physics does not move, exactly as it was.
TEST(Stability, SteeringAndTractionHelpersActOnlyOnAGroundedSimulatedBody) {
  struct Case {
    bool grounded, kinematic, acts;
  };
  for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    AidRig r;
    engine::RigidBody* body = &CarBody(r.t, r.car);  // the car's preset lands in this frame
    r.st.ABS = r.st.ESP = r.st.TCS = false;
    r.st.steeringHelper = r.st.tractionHelper = true;
    r.st.steerHelperStrength = 1;
    r.st.tractionHelperStrength = 0.1f;
    r.front.isGrounded = c.grounded;
    r.front.steerAngle = 10;
    body->isKinematic = c.kinematic;
    const engine::Vector3 v0{3, 0, 15}, w0{0, 2, 0};
    body->SetVelocity(v0);
    body->SetAngularVelocity(w0);
    r.st.FixedUpdate();
    SCOPED_TRACE(std::string(c.grounded ? "grounded" : "in the air") + (c.kinematic ? ", kinematic" : ""));
    if (c.acts) {
      EXPECT_LT(body->velocity().x, v0.x);
      EXPECT_LT(r.front.tractionHelpedSidewaysStiffness, 1);
    } else {
      EXPECT_EQ(body->velocity(), v0);
      EXPECT_EQ(body->angularVelocity(), w0);
      EXPECT_EQ(r.front.tractionHelpedSidewaysStiffness, 1);
    }
  }
}

TEST(Stability, AngularDragHelperGrowsWithSpeedUpToTen) {
  for (auto [velocity, drag] : {std::pair{25.0f, 0.09f}, std::pair{0.0f, 0.0f}, std::pair{3000.0f, 10.0f}}) {
    AidRig r;
    r.st.ABS = r.st.ESP = r.st.TCS = false;
    r.st.angularDragHelper = true;
    r.st.angularDragHelperStrength = 0.1f;
    r.car.Rigid()->SetVelocity({0, 0, velocity});
    r.car.Update();
    r.st.FixedUpdate();
    EXPECT_NEAR(r.car.Rigid()->angularDrag, drag, 1e-3f) << velocity;
  }
}

// In a drift preset the rear's sideways slip pushes the body sideways by 1000 x S|S| and the steering adds
// a yaw acceleration; without a drift preset nothing is pushed.
TEST(Stability, DriftForcesFollowTheRearSlipInADriftPreset) {
  for (int preset : {1, 0}) {
    AidRig r;
    VEKO_Settings::Instance()->behaviorSelectedIndex = preset;
    ASSERT_NE(VEKO_Settings::Instance()->SelectedBehaviorType(), nullptr);
    ASSERT_EQ(VEKO_Settings::Instance()->SelectedBehaviorType()->driftMode, preset == 1);
    auto* body = &CarBody(r.t, r.car);  // the car's preset lands in this frame
    r.st.ABS = r.st.ESP = r.st.TCS = r.st.steeringHelper = r.st.tractionHelper = false;
    r.car.direction = 1;
    r.car.steerInput_P = 0.5f;
    for (VEKO_WheelCollider* w : {r.rear.leftWheelCollider.get(), r.rear.rightWheelCollider.get()})
      w->wheelSlipAmountSideways = 0.5f;
    r.st.FixedUpdate();
    r.st.SetEnabled(false);
    OneStep d = Integrate(r.t, *body, {}, {});
    float push = preset == 1 ? 1000 * 0.25f / body->mass * 0.02f : 0;
    EXPECT_NEAR(d.dv.x, push, 1e-4f) << preset;
    EXPECT_NEAR(d.dv.z, 0, 1e-4f) << preset;  // no forward slip: no forward push
    if (preset == 1) EXPECT_GT(d.dw.y, 0.5f * 0.02f * 0.9f);
    else
      EXPECT_NEAR(d.dw.y, 0, 1e-5f);
  }
}

// Downforce grows with speed; air drag grows linearly to airResistance x 50 at 180 km/h and with the square of
// speed beyond, always against the motion; nothing acts at rest.
TEST(AeroDynamics, DownforceAndDragGrowWithSpeedAndOpposeTheMotion) {
  struct Case {
    float kmh;
    int direction;
    float drag;  // newtons along the car, against its motion
  };
  for (const Case& c : {Case{0, 1, 0}, Case{90, 1, 250}, Case{180, 1, 500}, Case{270, 1, 1125}, Case{-36, -1, 100}}) {
    VekoWorld t;
    auto& car = MakeHub(t.world);
    auto& aero = AddPart<VEKO_AeroDynamics>(car.sceneObject(), "Aero");
    aero.autoReset = false;
    auto* body = &CarBody(t, car);
    engine::Vector3 v0{0, 0, c.kmh / 3.6f};
    body->SetVelocity(v0);
    car.Update();
    car.direction = c.direction;
    aero.FixedUpdate();
    aero.SetEnabled(false);
    OneStep d = Integrate(t, *body, v0, {});
    float m = body->mass, dt = 0.02f;
    EXPECT_NEAR(-d.dv.z * m / dt * static_cast<float>(c.direction), c.drag, 0.5f + 0.01f * c.drag) << c.kmh;
    EXPECT_NEAR(-d.dv.y * m / dt, 10 * std::fabs(c.kmh), 0.5f + 0.01f * 10 * std::fabs(c.kmh)) << c.kmh;
  }
}
