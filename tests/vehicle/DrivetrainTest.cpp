/*
 * Drives the clutch, gearbox, engine output and differential one part at a time on a hub from
 * MakeHub. A test writes the hub's inputs and the part's public fields directly, steps FixedUpdate
 * by hand, and reads the result back from fields such as producedTorqueAsNM. Torque goes from part
 * to part through outputEvent, whose listeners name a component and its ReceiveOutput method. The
 * hand-off test sends the same torque by HandOnTorque and by Invoke and requires equal results.
 * Since input fields are plain state, they must be set before the step that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VekoTestCar.h"
#include "engine/core/SceneEvent.h"
#include "vehicle/Base/VEKO_TorqueHandOff.h"
#include "vehicle/Vehicle/VEKO_Clutch.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;
using GearState = VEKO_Gearbox::GearState;

TEST(Clutch, AutomaticTargetFollowsEngineThrottleSpeedAndHandbrake) {
  struct Case {
    float rpm, throttle, speedMs, handbrake, raw;
  };
  // Target 1 means open and 0 means closed. At 900 rpm the clutch opens even on full throttle,
  // while at 1500 rpm a throttle of 0.1 closes it. Without throttle the speed decides: 12 km/h
  // closes it and 8 km/h opens it. The handbrake beats full throttle from 0.75 on, and 0.74 does
  // not.
  for (Case c : {Case{900, 1, 0, 0, 1}, Case{1500, 0.1f, 0, 0, 0}, Case{1500, 0, 12 / 3.6f, 0, 0},
                 Case{1500, 0, 8 / 3.6f, 0, 1}, Case{1500, 1, 0, 0.75f, 1}, Case{1500, 1, 0, 0.74f, 0}}) {
    VekoWorld t;
    auto& car = MakeHub(t.world);
    auto& clutch = AddPart<VEKO_Clutch>(car.sceneObject(), "Clutch");
    car.engineRPM = c.rpm;
    car.throttleInput_V = c.throttle;
    // The cases hold metres per second and the hub's speed is in km/h, so 12 / 3.6f arrives here
    // as 12.
    car.speed = c.speedMs * 3.6f;
    car.handbrakeInput_V = c.handbrake;
    clutch.FixedUpdate();
    EXPECT_FLOAT_EQ(clutch.clutchInputRaw, c.raw) << c.rpm << " " << c.throttle << " " << c.speedMs;
  }
}

TEST(Clutch, SnapsNearTheEnds) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& clutch = AddPart<VEKO_Clutch>(car.sceneObject(), "Clutch");
  car.engineRPM = 500;  // target 1
  // One step from 0.96 must land on exactly 1, which is why the check is EXPECT_EQ and not a near
  // comparison. Smoothing alone would approach the end without reaching it.
  clutch.clutchInput = 0.96f;
  clutch.FixedUpdate();
  EXPECT_EQ(clutch.clutchInput, 1);
  car.engineRPM = 2000;
  car.throttleInput_V = 1;  // target 0
  clutch.clutchInput = 0.04f;
  clutch.FixedUpdate();
  EXPECT_EQ(clutch.clutchInput, 0);
  // The target is still 0 and the input already sits at 0, so the closed clutch passes the whole
  // 100 Nm on.
  clutch.receivedTorqueAsNM = 100;
  clutch.FixedUpdate();
  EXPECT_FLOAT_EQ(clutch.producedTorqueAsNM, 100);
}

TEST(Gearbox, ShiftRulesAtTheEnds) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& g = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  g.transmissionType = VEKO_Gearbox::TransmissionType::Manual;
  // Gears count from 0, so 5 is the top of the six-gear box, and shifting up from there must not
  // even begin a shift.
  g.OverrideGear(5, GearState::InForwardGear);
  g.ShiftUp();
  EXPECT_FALSE(g.shiftingNow);

  // Shifting up out of reverse leads to forward gear 0, not gear 1. The shift takes time:
  // shiftingNow is set at once, and the new state is read after 20 frames.
  g.OverrideGear(0, GearState::InReverseGear);
  g.ShiftUp();
  EXPECT_TRUE(g.shiftingNow);
  t.Frames(20);
  EXPECT_EQ(g.currentGearState.gearState, GearState::InForwardGear);
  EXPECT_EQ(g.currentGear, 0);

  // Reverse is refused at 20.5 and accepted at exactly 20, so the limit includes 20. The false
  // flag after the refusal also shows that the earlier shift has ended.
  car.speed = 20.5f;
  g.ShiftReverse();
  EXPECT_FALSE(g.shiftingNow);
  car.speed = 20;
  g.ShiftReverse();
  EXPECT_TRUE(g.shiftingNow);
  g.FixedUpdate();
  EXPECT_EQ(g.gearInput, 0);  // neutral while shifting
}

TEST(Gearbox, TargetSpeedsAndEligibleGear) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& g = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  // Entry i is maximumSpeed * shiftThreshold * (i + 1) / gear count. With 200, a threshold of 0.8
  // and six gears, the first is 160 / 6 = 26.67 and the last is 160.
  car.maximumSpeed = 200;
  const auto& ts = g.FindTargetSpeed();
  std::vector<float> expected = {26.67f, 53.33f, 80, 106.67f, 133.33f, 160};
  ASSERT_EQ(ts.size(), expected.size());
  for (size_t i = 0; i < ts.size(); ++i) EXPECT_NEAR(ts[i], expected[i], 0.01f);
  // 60 lies between entry 1 (53.33) and entry 2 (80), so gear 2 is eligible. 170 is beyond the
  // last entry of 160, and the answer is then 0.
  car.speed = 60;
  EXPECT_EQ(g.FindEligibleGear(), 2);
  car.speed = 170;
  EXPECT_EQ(g.FindEligibleGear(), 0);
  // The list follows each of what it is made from: the top speed, the threshold and the gear count.
  car.maximumSpeed = 100;
  EXPECT_NEAR(g.FindTargetSpeed().back(), 80, 0.01f);
  // The last entry becomes 100 * 0.5 = 50. With four gears below, the first entry is 50 / 4 =
  // 12.5.
  g.shiftThreshold = 0.5f;
  EXPECT_NEAR(g.FindTargetSpeed().back(), 50, 0.01f);
  g.InitGears(4);
  ASSERT_EQ(g.FindTargetSpeed().size(), 4u);
  EXPECT_NEAR(g.FindTargetSpeed()[0], 12.5f, 0.01f);
  // Nine gears give nine zero ratios, so the ratio list still matches the gear count and can be
  // indexed by gear.
  g.InitGears(9);
  EXPECT_EQ(g.gearRatios, std::vector<float>(9, 0.0f));
}

TEST(Gearbox, OverrideGearOutsideTheBoxIsKeptInRange) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& g = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  engine::LogCapture cap;
  // Gear 9 is brought down to 5, the last index, and a log line reports it. The ratio read further
  // down is therefore the last one in the box.
  g.OverrideGear(9, GearState::InForwardGear);
  EXPECT_EQ(g.currentGear, 5);
  EXPECT_TRUE(cap.Contains("does not exist"));
  car.Update();  // the hub reads the ratio of the current gear
  EXPECT_FLOAT_EQ(car.currentGearRatio, 0.85f);
}

TEST(Gearbox, TorqueIsSharedByTheWiredDifferentialsAndSurvivesNone) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& g = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  auto& d1 = AddPart<VEKO_Differential>(car.sceneObject(), "DiffF");
  auto& d2 = AddPart<VEKO_Differential>(car.sceneObject(), "DiffR");
  // With overrideGear set, the step keeps the gearInput written here instead of working it out.
  // Gear 0 then turns 100 Nm into 435, a ratio of 4.35.
  g.overrideGear = true;
  g.gearInput = 1;
  g.receivedTorqueAsNM = 100;
  g.FixedUpdate();  // no listeners: no division by zero
  EXPECT_FLOAT_EQ(g.producedTorqueAsNM, 435);
  // The empty third field means that no fixed argument is stored, so the differential receives the
  // value the event sends.
  for (VEKO_Differential* d : {&d1, &d2})
    g.outputEvent.persistent.push_back({engine::Ref<engine::Object>(d), "ReceiveOutput", {}});
  g.FixedUpdate();
  // The output is divided by the number of listeners: 435 / 2 = 217.5 for both.
  EXPECT_FLOAT_EQ(d1.receivedTorqueAsNM, 217.5f);
  EXPECT_FLOAT_EQ(d2.receivedTorqueAsNM, 217.5f);
}

// The stages hand torque on past the event's lookup only where the event would make the same calls: each
// wiring below must leave every receiver as Invoke leaves it.
TEST(Drivetrain, TorqueHandOffReachesWhatTheEventReaches) {
  // kPlain takes the torque that is sent, kFixedArgument stores its own 5 Nm that replaces it, and
  // kDestroyed loses its target before the torque is handed on.
  enum Wire { kPlain, kFixedArgument, kDestroyed };
  struct Case {
    const char* name;
    std::vector<Wire> wires;
    bool runtimeListener;
  };
  const Case cases[] = {
      {"one stage", {kPlain}, false},
      {"one stage with a fixed argument", {kFixedArgument}, false},
      {"one destroyed stage", {kDestroyed}, false},
      {"two differentials", {kPlain, kPlain}, false},
      {"a fixed argument", {kPlain, kFixedArgument}, false},
      {"a run-time listener", {kPlain}, true},
      {"a destroyed target first", {kDestroyed, kPlain}, false},
      {"more than a car wires", {kPlain, kPlain, kPlain, kPlain, kPlain}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 0 collects what HandOnTorque delivered and index 1 what Invoke delivered.
    std::vector<float> received[2];
    // Both routes start in a new world, so torque left in a differential by one route cannot make
    // the other look right.
    for (int route = 0; route < 2; ++route) {
      VekoWorld t;
      auto& car = MakeHub(t.world);
      auto& e = AddPart<VEKO_Engine>(car.sceneObject(), "Engine");
      std::vector<VEKO_Differential*> diffs;
      for (size_t i = 0; i < c.wires.size(); ++i) {
        auto& d = AddPart<VEKO_Differential>(car.sceneObject(), "Diff" + std::to_string(i));
        engine::PersistentListener l{engine::Ref<engine::Object>(&d), "ReceiveOutput", {}};
        if (c.wires[i] == kFixedArgument) l.argument = engine::Json{{"NM", 5}};
        e.outputEvent.persistent.push_back(l);
        diffs.push_back(&d);
      }
      // Targets are destroyed after all the wiring is done, so the event still lists a listener
      // whose target is gone. From here the matching pointer in diffs must not be read, which is
      // why the loops below skip kDestroyed.
      for (size_t i = 0; i < c.wires.size(); ++i)
        if (c.wires[i] == kDestroyed) t.world.DestroyImmediate(&diffs[i]->sceneObject());
      // -1 stands for a listener that was not called. The value is stored last even when there is
      // no run-time listener, so back() finds it in all cases.
      float heard = -1;
      if (c.runtimeListener) e.outputEvent.AddListener([&](VEKO_Output o) { heard = o.NM; });
      if (route == 0) veko::HandOnTorque(e.outputEvent, {40});
      else
        e.outputEvent.Invoke({40});
      for (size_t i = 0; i < c.wires.size(); ++i)
        if (c.wires[i] != kDestroyed) received[route].push_back(diffs[i]->receivedTorqueAsNM);
      received[route].push_back(heard);
    }
    EXPECT_EQ(received[0], received[1]);
    // Equal routes could still both be wrong, so the values are checked as well. The index at
    // moves on past living stages alone: with a destroyed target first, wire 1 is found at
    // received[0][0].
    for (size_t i = 0, at = 0; i < c.wires.size(); ++i) {
      if (c.wires[i] == kDestroyed) continue;
      EXPECT_FLOAT_EQ(received[0][at++], c.wires[i] == kFixedArgument ? 5 : 40);
    }
    EXPECT_FLOAT_EQ(received[0].back(), c.runtimeListener ? 40 : -1);
  }
}

TEST(Differential, SplitsByTypeFromTheWheelsItReads) {
  using Type = VEKO_Differential::DifferentialType;
  struct Case {
    Type type;
    float left, right;  // shares of T for wheels at rest
  };
  // The final drive doubles 100 Nm to 200 before the split. With the wheels at rest, FullLocked
  // puts all 200 on the right, while Direct and Open give 100 to both sides.
  for (Case c : {Case{Type::FullLocked, 0, 1}, Case{Type::Direct, 0.5f, 0.5f}, Case{Type::Open, 0.5f, 0.5f}}) {
    VekoWorld t;
    auto& car = MakeHub(t.world);
    auto& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
    auto& axle = AddAxle(manager, "Front", 1.2f);
    auto& d = AddPart<VEKO_Differential>(car.sceneObject(), "Diff");
    d.connectedAxle.Reset(&axle);
    d.differentialType = c.type;
    d.finalDriveRatio = 2;
    // The torque has to be received before FixedUpdate, which splits what is stored at that moment
    // and passes the left and right shares to the connected axle. By then the axle is also marked
    // as powered.
    d.ReceiveOutput({100});
    d.FixedUpdate();
    EXPECT_FLOAT_EQ(d.outputLeft, 200 * c.left);
    EXPECT_FLOAT_EQ(d.outputRight, 200 * c.right);
    EXPECT_TRUE(axle.isPower);
    EXPECT_FLOAT_EQ(axle.producedMotorTorqueNM_Left, d.outputLeft);
  }
}
