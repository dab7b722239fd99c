#include <gtest/gtest.h>

#include "VekoTestCar.h"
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
