// A car's input part: speed rules, aids, automatic reverse, swaps, overrides and command handlers.
#include <vector>

#include "ControlsTestSupport.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

using controls_test::ControlsTest;

class VehicleInputTest : public ControlsTest {
 protected:
  VehicleInputTest() : car(veko_test::MakeHub(w.world)) {
    input = &veko_test::AddPart<VEKO_Input>(car.sceneObject(), "Input");
    record = VEKO_InputManager::Instance()->inputs;
  }
  // One pass of the part at the given speed, without stepping the world.
  void Run(float speed) {
    car.speed = speed;
    input->Update();
  }
  // Two axles with four wheels whose sideways slip is `slip`.
  void AddWheels(float slip) {
    auto& axles = veko_test::AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
    veko_test::AddAxle(axles, "Front", 1.3f);
    veko_test::AddAxle(axles, "Rear", -1.3f);
    for (const auto& wc : car.AllWheelColliders()) wc->wheelSlipAmountSideways = slip;
  }

  VEKO_CarController& car;
  VEKO_Input* input = nullptr;
  std::shared_ptr<VEKO_Inputs> record;
};

TEST_F(VehicleInputTest, SpeedRulesMultiplySteeringAboveSixtyAndCutTheThrottle) {
  input->overrideExternalInputs = true;  // stop before the aids
  struct Case {
    float steer, speed, expectSteer;
    bool throttleCut;
  };
  for (const Case& c : std::vector<Case>{{0.2f, 61, 0.8f, true},
                                         {0.02f, 70, 0.08f, false},
                                         {0.03f, 70, 0.12f, true},
                                         {0.2f, -70, 0.2f, false},
                                         {0.5f, 80, 1.0f, true}}) {  // x4 would be 2: the car never gets past lock
    record->throttleInput = 1;
    record->steerInput = c.steer;
    Run(c.speed);
    EXPECT_NEAR(input->steerInput, c.expectSteer, 1e-5f) << c.steer << " at " << c.speed;
    EXPECT_FLOAT_EQ(input->throttleInput, c.throttleCut ? 0 : 1) << c.steer << " at " << c.speed;
  }
}

TEST_F(VehicleInputTest, SteeringLimiterFollowsTheMeanSidewaysSlip) {
  input->counterSteering = false;
  input->steeringCurve = engine::AnimationCurve();  // read the limiter alone
  AddWheels(1.5f);
  record->steerInput = -1;
  Run(30);
  EXPECT_NEAR(input->steerInput, 0.5f, 1e-5f);  // m = -0.5: forced towards the slip
  Run(4);
  EXPECT_NEAR(input->steerInput, -1, 1e-5f);  // below 5 km/h nothing limits

  for (const auto& wc : car.AllWheelColliders()) wc->wheelSlipAmountSideways = -0.3f;
  record->steerInput = 0.9f;
  Run(30);
  EXPECT_NEAR(input->steerInput, 0.7f, 1e-5f);
}

TEST_F(VehicleInputTest, CounterSteerAddsNothingAtFullLockButIsRecorded) {
  input->steeringLimiter = false;
  input->steeringCurve = engine::AnimationCurve();
  AddWheels(0.4f);
  record->steerInput = 1;
  Run(30);
  EXPECT_FLOAT_EQ(input->steerInput, 1);
  EXPECT_FLOAT_EQ(input->counterSteerAmount, 0.2f);
  record->steerInput = 0;
  Run(30);
  EXPECT_FLOAT_EQ(input->steerInput, 0.2f);
}

TEST_F(VehicleInputTest, AutomaticGearboxReversesFromTheBrakeAndSwapsPedals) {
  auto& gearbox = veko_test::AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  gearbox.transmissionType = VEKO_Gearbox::TransmissionType::Automatic;
  record->brakeInput = 0.8f;
  record->throttleInput = 0.1f;
  Run(0.5f);
  EXPECT_TRUE(gearbox.shiftingNow);  // reverse is on its way

  car.reversingNow = true;
  car.shiftingNow = false;
  input->counterSteering = input->steeringLimiter = false;
  Run(-5);
  EXPECT_FLOAT_EQ(input->throttleInput, 0.8f);
  EXPECT_FLOAT_EQ(input->brakeInput, 0.1f);

  gearbox.transmissionType = VEKO_Gearbox::TransmissionType::Manual;
  Run(-5);
  EXPECT_FLOAT_EQ(input->throttleInput, 0.1f);  // a manual box keeps the pedals
}

TEST_F(VehicleInputTest, OverrideHoldsUntilReleasedAndAControlChangeDropsIt) {
  auto mine = std::make_shared<VEKO_Inputs>();
  mine->throttleInput = 0.6f;
  input->OverrideInputs(mine);
  record->throttleInput = 1;
  Run(0);
  EXPECT_FLOAT_EQ(input->throttleInput, 0.6f);

  car.canControl = false;
  Run(0);
  EXPECT_NE(input->inputs, mine);
  EXPECT_FLOAT_EQ(input->throttleInput, 0);

  car.canControl = true;
  input->DisableOverrideInputs();
  Run(0);
  EXPECT_EQ(input->inputs, record);
  EXPECT_FLOAT_EQ(input->throttleInput, 1);
}

TEST_F(VehicleInputTest, CommandsActOnlyOnControllableCarsAndInformOnlyWithTheDebugger) {
  auto& stability = veko_test::AddPart<VEKO_Stability>(car.sceneObject(), "Stability");
  auto& lights = veko_test::AddPart<VEKO_Lights>(car.sceneObject(), "Lights");
  std::vector<std::string> messages;
  auto id = VEKO_Events::OnVEKOUIInformer.Subscribe([&](const std::string& m) { messages.push_back(m); });
  VEKO_InputManager& m = *VEKO_InputManager::Instance();

  const bool abs = stability.ABS;
  m.ABS();
  EXPECT_NE(stability.ABS, abs);
  EXPECT_TRUE(messages.empty());

  settings().useInputDebugger = true;
  lights.indicatorsRight = true;
  m.IndicatorLeftlights();
  EXPECT_TRUE(lights.indicatorsLeft);
  EXPECT_FALSE(lights.indicatorsRight);
  m.ABS();
  EXPECT_EQ(messages, (std::vector<std::string>{"Switched Left Indicators To True",
                                                std::string("Switched ABS To ") + (abs ? "True" : "False")}));

  car.externalControl = true;
  m.LowBeamHeadlights();
  EXPECT_FALSE(lights.lowBeamHeadlights);
  EXPECT_EQ(messages.size(), 2u);
  VEKO_Events::OnVEKOUIInformer.Unsubscribe(id);
}

TEST_F(VehicleInputTest, NeutralCommandWaitsForAShiftToFinish) {
  auto& gearbox = veko_test::AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  using GS = VEKO_Gearbox::GearState;
  gearbox.currentGearState.gearState = GS::InForwardGear;
  gearbox.shiftingNow = true;
  VEKO_InputManager::Instance()->GearShiftToN();
  EXPECT_EQ(gearbox.currentGearState.gearState, GS::InForwardGear);
  gearbox.shiftingNow = false;
  VEKO_InputManager::Instance()->GearShiftToN();
  EXPECT_EQ(gearbox.currentGearState.gearState, GS::Neutral);
}

// The preset's curve is steering angle in degrees by speed; the part multiplies the steer input by its own
// curve, so it must get the angles as a share of the angle at rest, and different inputs stay different.
TEST_F(VehicleInputTest, PresetSteeringCurveArrivesAsAShareOfTheAngleAtRest) {
  ASSERT_NE(settings().SelectedBehaviorType(), nullptr);
  const engine::AnimationCurve& angles = settings().SelectedBehaviorType()->steeringCurve;
  ASSERT_GT(angles.Evaluate(0), 1);  // degrees, not a factor
  Frames(2);                         // the preset is applied one fixed step after the car wakes
  EXPECT_NEAR(input->steeringCurve.Evaluate(0), 1, 1e-5f);
  for (float kmh : {50.0f, 100.0f, 150.0f})
    EXPECT_NEAR(input->steeringCurve.Evaluate(kmh), angles.Evaluate(kmh) / angles.Evaluate(0), 1e-4f) << kmh;

  input->steeringLimiter = input->counterSteering = false;
  std::vector<float> steered;
  for (float steer : {0.3f, 1.0f}) {
    record->steerInput = steer;
    Run(50);
    steered.push_back(input->steerInput);
  }
  EXPECT_NEAR(steered[0], 0.3f * 0.5f, 1e-3f);  // 20 degrees at 50 km/h against 40 at rest
  EXPECT_NEAR(steered[1], 0.5f, 1e-3f);

  // A preset curve that is 0 at rest cannot be scaled: the part steers unscaled and says why.
  engine::AnimationCurve flat = VEKO_CarController::SteeringFactorCurve(engine::AnimationCurve({{0, 0, 0, 0}}));
  EXPECT_FLOAT_EQ(flat.Evaluate(80), 1);
  EXPECT_TRUE(log.Contains("steering curve is 0 at rest"));
}

// A record handed in before the car's preset arrives (a computer driver, a replay, a test) is not dropped
// when the preset resets the part's outputs.
TEST_F(VehicleInputTest, OverrideSetBeforeThePresetArrivesStaysInForce) {
  ASSERT_NE(settings().SelectedBehaviorType(), nullptr);
  input->OverrideInputs(VEKO_Inputs(0.6f, 0, 0.2f, 0, 0, 0, {}));
  std::shared_ptr<VEKO_Inputs> mine = input->inputs;
  Frames(3);  // the preset lands in between
  const engine::AnimationCurve& angles = settings().SelectedBehaviorType()->steeringCurve;
  ASSERT_NEAR(input->steeringCurve.Evaluate(100), angles.Evaluate(100) / angles.Evaluate(0), 1e-4f);
  EXPECT_EQ(input->inputs, mine);
  EXPECT_TRUE(input->overridePlayerInputs);
  EXPECT_FLOAT_EQ(input->throttleInput, 0.6f);
  EXPECT_FLOAT_EQ(input->steerInput, 0.2f);
}
