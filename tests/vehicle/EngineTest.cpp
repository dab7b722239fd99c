/*
 * Runs the engine through idling, spinning down, rev limiting, torque, turbo and starting. Update
 * works out the fuel and FixedUpdate turns fuel and engine speed into torque, so Step calls them
 * in that order. Tests that need torque at a known speed set overrideEngineRPM, write fuelInput
 * themselves and call FixedUpdate alone, because Update would work the fuel out anew.
 */
#include <gtest/gtest.h>

#include "VekoTestCar.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

using namespace veko_test;

namespace {

// Members are built in the order written: the car needs the world and the engine needs the car, so
// the order must stay.
struct EngineRig {
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world);
  VEKO_Engine& engine = AddPart<VEKO_Engine>(car.sceneObject(), "Engine");
  // One frame's fuel step and one physics step, with the hub's drivetrain inputs held.
  void Step(float clutch, float gear, float wheelRpm = 0) {
    car.clutchInput_V = clutch;
    car.gearInput_V = gear;
    car.tractionWheelRPM2EngineRPM = wheelRpm;
    engine.Update();
    engine.FixedUpdate();
  }
};

}  // namespace

TEST(Engine, IdlesAt800InNeutral) {
  EngineRig r;
  r.engine.maxEngineRPM = 7000;
  r.engine.minEngineRPM = 750;
  // In neutral the wheels cannot hold the speed, so the engine finds its own balance. It settles
  // 50 above the minimum of 750.
  for (int i = 0; i < 1500; ++i) r.Step(0, 0);
  EXPECT_NEAR(r.engine.engineRPM, 800, 15);
  EXPECT_NEAR(r.engine.idleInput, 0.2f, 0.02f);
}

TEST(Engine, StoppedEngineTakesNoFuelAndSpinsDown) {
  EngineRig r;
  r.engine.engineRPM = 3000;
  r.engine.engineRunning = false;
  // Full throttle is held to show that it gives no fuel while engineRunning is false. Fuel and
  // torque are exactly 0, but the speed only approaches 0 and gets a tolerance.
  r.car.throttleInput_P = 1;
  for (int i = 0; i < 400; ++i) r.Step(1, 0);
  EXPECT_EQ(r.engine.fuelInput, 0);
  EXPECT_EQ(r.engine.idleInput, 0);
  EXPECT_EQ(r.engine.producedTorqueAsNM, 0);
  EXPECT_NEAR(r.engine.engineRPM, 0, 1);
}

TEST(Engine, RevLimiterCutsFuelNearTheTop) {
  EngineRig r;
  r.car.throttleInput_P = 1;
  // The guard ends the loop after 2000 steps if the limiter does not act, and the assertion then
  // fails instead of the test hanging.
  int guard = 0;
  while (!r.engine.cutFuel && guard++ < 2000) r.Step(1, 0);
  ASSERT_TRUE(r.engine.cutFuel);
  EXPECT_GE(r.engine.engineRPM, 0.975f * r.engine.maxEngineRPM);
  // One more fuel step runs with the cut in force, so the fuel read next was worked out under it.
  r.engine.Update();
  EXPECT_EQ(r.engine.fuelInput, 0);
}

TEST(Engine, MultiplyActsOnOneTorqueComputation) {
  EngineRig r;
  r.engine.engineRPM = 4500;
  r.engine.overrideEngineRPM = true;
  r.engine.fuelInput = 1;
  r.engine.FixedUpdate();
  float plain = r.engine.producedTorqueAsNM;
  EXPECT_NEAR(plain, 300, 1e-3f);
  // The factor is used up by the next torque computation: the three steps give 300, 600 and 300
  // again.
  r.engine.Multiply(2);
  r.engine.FixedUpdate();
  EXPECT_NEAR(r.engine.producedTorqueAsNM, 2 * plain, 1e-3f);
  r.engine.FixedUpdate();
  EXPECT_NEAR(r.engine.producedTorqueAsNM, plain, 1e-3f);
}

TEST(Engine, TurboBoostsOnlyAboveHalfSpeed) {
  EngineRig r;
  r.engine.turboCharged = true;
  r.engine.overrideEngineRPM = true;
  r.engine.fuelInput = 1;
  // 3500 is half of 7000 and still gives no charge. At 7000 the charge is the full 12 psi and the
  // torque is 0.85 * 300 * 1.75 = 446.25 Nm.
  r.engine.engineRPM = 3500;
  r.engine.FixedUpdate();
  EXPECT_EQ(r.engine.turboChargePsi, 0);
  r.engine.engineRPM = 7000;
  r.engine.FixedUpdate();
  EXPECT_FLOAT_EQ(r.engine.turboChargePsi, 12);
  EXPECT_NEAR(r.engine.producedTorqueAsNM, 0.85f * 300 * 1.75f, 1e-2f);
  // Dropping the fuel while the turbo is charged sets off the blow-out, so this has to follow the
  // step at 7000.
  r.engine.fuelInput = 0;
  r.engine.FixedUpdate();
  EXPECT_TRUE(r.engine.turboBlowOut);
}

TEST(Engine, WheelsLeadingByHalfTheRangeLeaveNoTorque) {
  EngineRig r;
  r.engine.overrideEngineRPM = true;
  r.engine.engineRPM = 2000;
  r.engine.fuelInput = 1;
  // The wheels lead by 5500 - 2000 = 3500, and the pinned engine speed keeps that gap. Torque
  // falls to nothing in spite of full fuel.
  r.car.tractionWheelRPM2EngineRPM = 5500;
  r.engine.FixedUpdate();
  EXPECT_NEAR(r.engine.producedTorqueAsNM, 0, 1e-4f);
}

TEST(Engine, StartTakesASecondAndAStopDuringItWins) {
  EngineRig r;
  r.engine.StopEngine();
  r.engine.StartEngine();
  // A second call during the start must neither finish it early nor upset it.
  r.engine.StartEngine();
  EXPECT_TRUE(r.engine.engineStarting);
  EXPECT_FALSE(r.engine.engineRunning);
  r.t.Frames(55);
  EXPECT_TRUE(r.engine.engineRunning);
  EXPECT_FALSE(r.engine.engineStarting);

  r.engine.StopEngine();
  r.engine.StartEngine();
  r.t.Frames(10);
  r.engine.StopEngine();
  // 55 frames were enough for a start above, so after 60 a start left pending by the stop would
  // have shown itself.
  r.t.Frames(60);
  EXPECT_FALSE(r.engine.engineRunning);
}
