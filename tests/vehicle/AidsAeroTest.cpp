#include <gtest/gtest.h>

#include "VekoTestCar.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Others/VEKO_Joint.h"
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
