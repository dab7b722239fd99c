/*
 * Checks how the car hub derives its state from its parts: averaged axle inputs, the powered axles
 * and top speed, signed speed, gear display, drift mode and the behaviour preset. Each test builds
 * a fresh world with a hub and the parts it needs. Some step whole frames, which also run the
 * other parts; others write values by hand and call the hub's Update directly, so that nothing
 * overwrites them before the hub reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VekoTestCar.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

using namespace veko_test;

TEST(CarController, AveragesAxleInputsOverClampedCount) {
  struct Case {
    int axles;
    int throttled;
    float expected;
  };
  // The sum is divided by the axle count, but by no more than 20. Two throttled axles of three
  // give 2/3, while 25 of 25 give 25/20 = 1.25, so the result can exceed 1.
  for (Case c : {Case{3, 2, 2.0f / 3}, Case{25, 25, 25.0f / 20}, Case{1, 0, 0}}) {
    VekoWorld t;
    auto& car = MakeHub(t.world);
    auto& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
    for (int i = 0; i < c.axles; ++i) {
      auto& a = AddPart<VEKO_Axle>(manager.sceneObject(), "Axle" + std::to_string(i));
      a.isPower = true;
    }
    car.throttleInput_P = 1;
    t.Frames(1);  // axles copy the hub's player inputs
    // Written after the frame and followed by a direct Update, since another frame would copy the
    // player's throttle of 1 over these values.
    for (int i = 0; i < c.axles; ++i)
      manager.Axles()[static_cast<size_t>(i)]->throttleInput = i < c.throttled ? 1.0f : 0.0f;
    car.Update();
    EXPECT_NEAR(car.throttleInput_V, c.expected, 1e-5f) << c.axles << " axles";
  }
}

// The hub reads its axles in one walk a frame: the front axle's steering, the powered wheels' mean radius
// (seen in the top speed) and the powered list the driving aids read must come out as the separate
// accessors give them, also after the powered flags change.
TEST(CarController, AxleWalkGivesTheFrontAxlePoweredListAndWheelSums) {
  struct Axle {
    float z;
    bool powered;
    float radius;
  };
  struct Case {
    const char* name;
    std::vector<Axle> axles;
  };
  const Case cases[] = {
      {"front driven", {{1.3f, true, 0.3f}, {-1.3f, false, 0.5f}}},
      {"rear driven, listed first", {{-1.2f, true, 0.35f}, {1.4f, false, 0.3f}}},
      {"both driven", {{1.3f, true, 0.3f}, {-1.3f, true, 0.4f}}},
      {"equal positions", {{1.0f, true, 0.3f}, {1.0f, false, 0.3f}, {-1.0f, true, 0.45f}}},
      {"one axle", {{0.5f, true, 0.3f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VekoWorld t;
    auto& car = MakeHub(t.world);
    auto& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
    std::vector<VEKO_Axle*> axles;
    for (size_t i = 0; i < c.axles.size(); ++i) {
      auto& a = AddAxle(manager, "Axle" + std::to_string(i), c.axles[i].z);
      a.isPower = c.axles[i].powered;
      // Each axle gets its own angle, 5, 6, 7 and so on, so steering taken from the wrong axle
      // shows up.
      a.steerAngle = 5.0f + static_cast<float>(i);
      for (VEKO_WheelCollider* w : {a.leftWheelCollider.get(), a.rightWheelCollider.get()})
        w->WheelCollider()->radius = c.axles[i].radius;
      axles.push_back(&a);
    }
    // Bound once, before the first Update: both passes read the list through this reference, so
    // the hub has to refresh that same list when the flags change.
    const VEKO_MainComponent::AxleList& list = car.PoweredAxles();
    // The second pass runs with every powered flag inverted. For the cases where all axles are
    // driven this leaves none, and the expected list, radius and top speed become empty or zero.
    for (int flip = 0; flip < 2; ++flip) {
      car.Update();
      std::vector<VEKO_Axle*> expectedList;
      float radiusSum = 0;
      for (VEKO_Axle* a : axles)
        if (a->isPower) {
          expectedList.push_back(a);
          radiusSum += a->leftWheelCollider->WheelCollider()->radius + a->rightWheelCollider->WheelCollider()->radius;
        }
      std::vector<VEKO_Axle*> listed;
      for (const auto& ref : list) listed.push_back(ref.get());
      EXPECT_EQ(listed, expectedList) << "flip " << flip;
      // Two wheels per powered axle, kept between 1 and 40. One axle with 0.3 wheels gives 0.6 / 2
      // = 0.3.
      const float divisor = std::clamp(2.0f * static_cast<float>(expectedList.size()), 1.0f, 40.0f);
      const float r = expectedList.empty() ? 0 : radiusSum / divisor;
      // Circumference in metres times turns per minute, times 60 for an hour and over 1000 for
      // kilometres, gives km/h.
      EXPECT_FLOAT_EQ(car.maximumSpeed, r * 2 * engine::Mathf::PI * (car.maxEngineRPM / 1 * 60 / 1000));
      VEKO_Axle* front = car.FrontAxle();
      // A lone axle does not count as a front axle, so the hub's steering angle stays 0 although
      // that axle is set to 5.
      if (c.axles.size() < 2) {
        EXPECT_EQ(front, nullptr);
        EXPECT_EQ(car.steerAngle, 0);
      } else {
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(car.steerAngle, front->steerAngle);
      }
      for (VEKO_Axle* a : axles) a->isPower = !a->isPower;
    }
  }
}

TEST(CarController, WithoutControlOnlyTheDisableBrakesRemain) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& input = AddPart<VEKO_Input>(car.sceneObject(), "Input");
  input.applyBrakeOnDisable = true;
  input.applyHandBrakeOnDisable = true;
  car.canControl = false;
  // One frame is enough for both flags to reach the hub's player inputs as full brakes.
  t.Frames(1);
  EXPECT_EQ(car.brakeInput_P, 1);
  EXPECT_EQ(car.handbrakeInput_P, 1);
  EXPECT_EQ(car.throttleInput_P, 0);
  EXPECT_EQ(car.steerInput_P, 0);
  EXPECT_EQ(car.nosInput_P, 0);
}

TEST(CarController, SpeedIsSignedAndTripledDuringNitrous) {
  struct Case {
    float velocity;
    bool nos;
    float speed;
  };
  // Metres per second times 3.6: 20 gives 72, tripled to 216 with nitrous, and rolling backwards
  // at 5 gives -18.
  for (Case c : {Case{20, false, 72}, Case{20, true, 216}, Case{-5, false, -18}}) {
    VekoWorld t;
    auto& car = MakeHub(t.world);
    // Set straight on the hub: the tripling depends on this flag and needs no nitrous part.
    car.NewUseNos = c.nos;
    car.Rigid()->SetVelocity({0, 0, c.velocity});
    car.Update();
    EXPECT_NEAR(car.speed, c.speed, 1e-3f);
    EXPECT_NEAR(car.absoluteSpeed(), std::fabs(c.speed), 1e-3f);
    EXPECT_EQ(car.tractionWheelRPM2EngineRPM, 0);  // no driven wheel turns
  }
}

TEST(CarController, GearDisplayShowsReverseAndOneBasedGears) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& gearbox = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  gearbox.OverrideGear(0, VEKO_Gearbox::GearState::InReverseGear);
  car.Update();
  EXPECT_EQ(car.GetCurrentGearDisplay(), "R");
  EXPECT_EQ(car.direction, -1);
  // Gear indices start at zero, so index 2 is shown as "3" and takes the third ratio.
  gearbox.OverrideGear(2, VEKO_Gearbox::GearState::InForwardGear);
  car.Update();
  EXPECT_EQ(car.GetCurrentGearDisplay(), "3");
  EXPECT_FLOAT_EQ(car.currentGearRatio, gearbox.gearRatios[2]);
}

TEST(CarController, SetDriftWithTheCurrentFlagToggles) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  AddAxle(manager, "Front", 1.2f);
  AddAxle(manager, "Rear", -1.2f);
  auto& st = AddPart<VEKO_Stability>(car.sceneObject(), "Stability");
  // Passing the value the flag already has flips it: false turns drift on here, and true turns it
  // off below. The stability program goes the opposite way, and every wheel follows the flag.
  car.SetDrift(car.UseDrift);
  EXPECT_TRUE(car.UseDrift);
  EXPECT_FALSE(st.ESP);
  for (auto& w : car.AllWheelColliders()) EXPECT_TRUE(w->driftMode);
  car.SetDrift(car.UseDrift);
  EXPECT_FALSE(car.UseDrift);
  EXPECT_TRUE(st.ESP);
  for (auto& w : car.AllWheelColliders()) EXPECT_FALSE(w->driftMode);
}

TEST(CarController, PresetIsAppliedOnePhysicsStepAfterSwitchingOn) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& gearbox = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  // The preset clamps the value instead of replacing it, so 2 ends at the upper bound of 0.5.
  gearbox.shiftingTime = 2;  // outside the preset's 0.15..0.5
  // Switching the car off and on asks for the preset again. The time still reads 2 right
  // afterwards, so code that needs preset values must wait for the next physics step.
  car.sceneObject().SetActive(false);
  car.sceneObject().SetActive(true);
  EXPECT_FLOAT_EQ(gearbox.shiftingTime, 2);
  t.Frames(1);
  EXPECT_FLOAT_EQ(gearbox.shiftingTime, 0.5f);
  EXPECT_FLOAT_EQ(car.Rigid()->angularDrag, VEKO_Settings::Instance()->behaviorTypes[0].angularDrag);
}
