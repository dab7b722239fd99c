/*
 * Runs the nitrous, fuel tank and speed limiter parts on a small car and checks what they do to
 * the hub, the engine and their own fields. Each test makes its own rig, adds an engine or gearbox
 * where the part needs one, writes the inputs by hand and then steps frames or calls the part
 * directly. A frame lasts 0.02 s unless a step is passed.
 */
#include <gtest/gtest.h>

#include "VekoTestCar.h"
#include "vehicle/Others/VEKO_FuelTank.h"
#include "vehicle/Others/VEKO_Limiter.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

namespace {

// The members depend on their order: C++ initialises them as declared, and the hub needs the
// world, the add-ons object the hub.
struct AddonRig {
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world);
  VEKO_OtherAddons& addons = AddPart<VEKO_OtherAddons>(car.sceneObject(), "Addons");
};

}  // namespace

TEST(Nos, BurstEndsByTheTimerAndClearsTheSpeedFlag) {
  AddonRig r;
  AddPart<VEKO_Engine>(r.car.sceneObject(), "Engine");
  auto& nos = AddPart<VEKO_Nos>(r.addons.sceneObject(), "Nos");
  nos.nosInUse = true;
  r.t.Frames(10);
  EXPECT_TRUE(r.car.NewUseNos);
  // 10 m/s is 36 km/h, and the hub triples it while the nitrous flag is set, hence 108.
  r.car.Rigid()->SetVelocity({0, 0, 10});
  r.t.Frames(1);
  EXPECT_NEAR(r.car.speed, 108, 0.5f);
  r.t.Frames(150);  // 3 s
  EXPECT_FALSE(nos.nosInUse);
  EXPECT_FALSE(r.car.NewUseNos);
  EXPECT_FLOAT_EQ(nos.timer, 3);
}

TEST(Nos, ClearedByTheHudItLeavesTheSpeedFlagAndTimer) {
  AddonRig r;
  AddPart<VEKO_Engine>(r.car.sceneObject(), "Engine");
  auto& nos = AddPart<VEKO_Nos>(r.addons.sceneObject(), "Nos");
  nos.timer = 7;  // upgrade level 4
  nos.nosInUse = true;
  // Takes 3 s off the 7. The 5 frames after the flag is cleared would take another 0.1 s, more
  // than the tolerance, if the timer still ran.
  r.t.Frames(150);
  nos.nosInUse = false;
  r.t.Frames(5);
  EXPECT_TRUE(r.car.NewUseNos);
  EXPECT_NEAR(nos.timer, 4, 0.05f);
}

TEST(Nos, DoesNothingWithoutEngine) {
  AddonRig r;
  auto& nos = AddPart<VEKO_Nos>(r.addons.sceneObject(), "Nos");
  nos.nosInUse = true;
  nos.amount = 0.5f;
  // 4 s, longer than the 3 s burst above, so a running timer would have ended it.
  r.t.Frames(200);
  EXPECT_TRUE(nos.nosInUse);
  EXPECT_FLOAT_EQ(nos.amount, 0.5f);
  EXPECT_FALSE(r.car.NewUseNos);
}

TEST(FuelTank, RunsDryAndStopsTheEngineOnlyWhenAsked) {
  for (bool stop : {true, false}) {
    AddonRig r;
    auto& eng = AddPart<VEKO_Engine>(r.car.sceneObject(), "Engine");
    eng.overrideEngineRPM = true;
    eng.engineRPM = 7000;
    auto& tank = AddPart<VEKO_FuelTank>(r.addons.sceneObject(), "Tank");
    tank.fuelTankCapacity = 0.01f;
    tank.stopEngine = stop;
    r.t.Frames(20);
    EXPECT_EQ(tank.fuelTankCapacity, 0);
    EXPECT_EQ(eng.engineRunning, !stop);
    // Without a rate the tank goes straight back to the amount it started with.
    tank.Refill();
    EXPECT_FLOAT_EQ(tank.fuelTankCapacity, 0.01f);
  }
}

TEST(FuelTank, RefillPerSecondStopsAtFullAndEmptyTankDividesNothing) {
  AddonRig r;
  auto& tank = AddPart<VEKO_FuelTank>(r.addons.sceneObject(), "Tank");
  r.t.Frames(1);  // first frame records the full amount (60)
  tank.fuelTankCapacity = 59.5f;
  r.t.Frames(1, 1.0f / 60);
  tank.Refill(10);
  EXPECT_NEAR(tank.fuelTankCapacity, 59.5f + 10.0f / 60, 1e-4f);
  // Ten more steps of 10/60 would reach about 61.33 without the cap.
  for (int i = 0; i < 10; ++i) tank.Refill(10);
  EXPECT_FLOAT_EQ(tank.fuelTankCapacity, 60);

  auto& empty = AddPart<VEKO_FuelTank>(r.addons.sceneObject(), "Empty");
  // Set before the first frame, so the recorded full amount is zero too and a plain division would
  // give 0/0.
  empty.fuelTankCapacity = 0;
  r.t.Frames(2);
  EXPECT_EQ(empty.fuelTankFillAmount, 0);
}

TEST(Limiter, CutsFuelAboveTheGearsLimit) {
  AddonRig r;
  auto& eng = AddPart<VEKO_Engine>(r.car.sceneObject(), "Engine");
  AddPart<VEKO_Gearbox>(r.car.sceneObject(), "Gearbox");
  auto& lim = AddPart<VEKO_Limiter>(r.addons.sceneObject(), "Limiter");
  lim.limitSpeedAtGear = {30, 60, 999};
  struct Case {
    float speed;
    bool cut;
  };
  for (Case c : {Case{30, false}, Case{30.1f, true}, Case{-30.1f, true}}) {
    r.car.speed = c.speed;
    // Called directly, because a whole frame would let the hub recompute the speed written above.
    lim.Update();
    EXPECT_EQ(eng.cutFuel, c.cut) << c.speed;
  }
  r.car.Gearbox()->OverrideGear(4, VEKO_Gearbox::GearState::InForwardGear);  // no entry: not limited
  eng.cutFuel = false;
  lim.Update();
  EXPECT_FALSE(lim.limitingNow);
}

TEST(Limiter, ResetFillsOneEntryPerGearOrSwitchesOff) {
  AddonRig r;
  auto& g = AddPart<VEKO_Gearbox>(r.car.sceneObject(), "Gearbox");
  g.InitGears(5);
  auto& lim = AddPart<VEKO_Limiter>(r.addons.sceneObject(), "Limiter");
  lim.Reset();
  EXPECT_EQ(lim.limitSpeedAtGear, std::vector<float>(5, 999.0f));

  AddonRig bare;
  auto& lone = AddPart<VEKO_Limiter>(bare.addons.sceneObject(), "Limiter");
  // Has to exist before Reset, which logs the message checked below.
  engine::LogCapture cap;
  lone.Reset();
  EXPECT_FALSE(lone.enabled());
  EXPECT_TRUE(cap.Contains("Gearbox couldn't found in your vehicle."));
}
