/*
 * Checks how vehicle parts find the hub and how the hub finds them. A part files itself with the
 * VEKO_CarController above it, and the hub also looks through its children when a slot is empty.
 * The tests follow that link through late arrival, replacement, destruction and moving away, and
 * then cover parts whose hub or container is missing. Axles, lights and upgrades repeat the
 * pattern one level down, with a container between part and hub.
 */
#include <gtest/gtest.h>

#include "VekoTestCar.h"
#include "vehicle/Base/VEKO_Singleton.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Vehicle/VEKO_Clutch.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

TEST(VehicleFramework, PartsRegisterWhicheverSideWakesFirst) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& engine = AddPart<VEKO_Engine>(car.sceneObject(), "Engine");
  EXPECT_EQ(car.Engine(), &engine);
  EXPECT_EQ(engine.CarController(), &car);

  // A part on a grandchild is not found by the hub's child lookup but files itself.
  auto& holder = car.sceneObject().CreateChild("Holder");
  auto& clutch = AddPart<VEKO_Clutch>(holder, "Clutch");
  EXPECT_EQ(car.Clutch(), &clutch);
}

TEST(VehicleFramework, LaterRegistrationOfTheSameKindHoldsTheSlot) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  // Both engines stay on the car; the slot alone passes to the one registered last.
  AddPart<VEKO_Engine>(car.sceneObject(), "EngineA");
  auto& second = AddPart<VEKO_Engine>(car.sceneObject(), "EngineB");
  EXPECT_EQ(car.Engine(), &second);
}

// The hub answers repeated reads from the part's kept address: a part destroyed, replaced or moved off the
// car must never be answered from it afterwards.
TEST(VehicleFramework, HubForgetsAPartThatIsDestroyedReplacedOrMovedAway) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& first = AddPart<VEKO_Engine>(car.sceneObject(), "EngineA");
  ASSERT_EQ(car.Engine(), &first);
  // Read twice on purpose: the repeated read is the one answered from the kept address, and the
  // destruction below must be met in that state.
  ASSERT_EQ(car.Engine(), &first);
  t.world.Destroy(&first.sceneObject());
  EXPECT_EQ(car.Engine(), nullptr);

  auto& second = AddPart<VEKO_Engine>(car.sceneObject(), "EngineB");
  EXPECT_EQ(car.Engine(), &second);
  car.Engine(nullptr);
  EXPECT_EQ(car.Engine(), &second);  // an emptied slot is filled again from the children

  // Off the car the handle still holds the part, until it goes with its new parent.
  auto& elsewhere = t.world.CreateObject("Elsewhere");
  second.sceneObject().SetParent(&elsewhere);
  EXPECT_EQ(car.Engine(), &second);
  EXPECT_EQ(car.Engine(), &second);
  // Destroying the new parent takes the engine with it, so the hub's handle must come up empty
  // though nobody told the hub.
  t.world.Destroy(&elsewhere);
  EXPECT_EQ(car.Engine(), nullptr);

  engine::RigidBody* body = car.Rigid();
  ASSERT_NE(body, nullptr);
  // The component alone is destroyed and its object stays, so the hub must notice the loss of the
  // body itself.
  t.world.Destroy(body);
  EXPECT_EQ(car.Rigid(), nullptr);
}

TEST(VehicleFramework, PartOutsideACarIsSwitchedOffWithAnError) {
  VekoWorld t;
  engine::LogCapture cap;
  // The object has no hub above it, so the part switches itself off and names its object in the
  // error. The check compares the wording as logged, so the two must change together.
  auto& lone = t.world.CreateObject("Lone").AddComponent<VEKO_Gearbox>();
  EXPECT_FALSE(lone.enabled());
  EXPECT_TRUE(cap.Contains("Couldn't found VEKO_CarController in parent, this component named Lone is disabled!"));

  // A trailer attacher is the exception and stays on without a hub.
  auto& attacher = t.world.CreateObject("Trailer").AddComponent<VEKO_TrailerAttacher>();
  EXPECT_TRUE(attacher.enabled());
}

TEST(VehicleFramework, AddonsNeedTheContainerAndLightsStayOnWithoutManager) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  engine::LogCapture cap;
  // Placed on the car without a VEKO_OtherAddons above it, nitrous switches itself off and writes
  // no log line. A light without VEKO_Lights keeps working.
  auto& nos = AddPart<VEKO_Nos>(car.sceneObject(), "Nos");
  auto& light = AddPart<VEKO_Light>(car.sceneObject(), "Lamp");
  EXPECT_FALSE(nos.enabled());
  EXPECT_TRUE(light.enabled());
  EXPECT_TRUE(cap.lines().empty());

  auto& addons = AddPart<VEKO_OtherAddons>(car.sceneObject(), "Addons");
  auto& nos2 = AddPart<VEKO_Nos>(addons.sceneObject(), "Nos");
  EXPECT_TRUE(nos2.enabled());
  EXPECT_EQ(addons.Nos(), &nos2);
  auto& lights = AddPart<VEKO_Lights>(car.sceneObject(), "Lights");
  auto& lamp = AddPart<VEKO_Light>(lights.sceneObject(), "Lamp");
  EXPECT_EQ(lights.lights.size(), 1u);
  // Adding the part has already listed the lamp, so registering it again must not list it twice.
  lights.RegisterLight(&lamp);
  EXPECT_EQ(lights.lights.size(), 1u);
}

TEST(VehicleFramework, AxlesListOnceAndFrontIsTheForemost) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  // The rear axle is added first, so the order of adding cannot decide which one is the front. The
  // offsets do: 1.3 lies ahead of -1.3.
  auto& rear = AddAxle(manager, "Rear", -1.3f);
  auto& front = AddAxle(manager, "Front", 1.3f);
  front.Initialize(&car);  // a second registration
  ASSERT_EQ(manager.Axles().size(), 2u);
  EXPECT_EQ(car.FrontAxle(), &front);
  EXPECT_EQ(car.RearAxle(), &rear);
  front.isPower = true;
  rear.isHandbrake = true;
  auto& powered = car.PoweredAxles();
  EXPECT_EQ(powered.size(), 1u);
  // Asking again returns the same list object, not a new one, so the reference taken above still
  // refers to the hub's list.
  EXPECT_EQ(&car.PoweredAxles(), &powered);
  EXPECT_EQ(car.HandbrakedAxles()[0].get(), &rear);
  EXPECT_EQ(car.AllWheelColliders().size(), 4u);
}

TEST(VehicleFramework, SingleAxleHasNoFrontOrRearAndAxleWithoutManagerIsOff) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  // Asked before there are wheels on purpose: an empty result must not be kept as the final
  // answer.
  EXPECT_TRUE(car.AllWheelColliders().empty());
  auto& manager = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  AddAxle(manager, "Only", 0.5f);
  // One axle counts as neither front nor rear, so callers have to expect null from both.
  EXPECT_EQ(car.FrontAxle(), nullptr);
  EXPECT_EQ(car.RearAxle(), nullptr);
  EXPECT_EQ(car.AllWheelColliders().size(), 2u);  // searched again once wheels exist

  auto& other = MakeHub(t.world, "NoManager");
  auto& loose = AddPart<VEKO_Axle>(other.sceneObject(), "Axle");
  EXPECT_FALSE(loose.enabled());
}

TEST(VehicleFramework, SwitchingADrivetrainPartRunsItsReload) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& gearbox = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  gearbox.currentGear = 3;
  gearbox.sceneObject().SetActive(false);
  EXPECT_EQ(gearbox.currentGear, 0);
  // A new value is written between the two switches. Without it the second check would pass on the
  // reset done by the first.
  gearbox.currentGear = 2;
  gearbox.sceneObject().SetActive(true);
  EXPECT_EQ(gearbox.currentGear, 0);
}

TEST(VehicleFramework, UpgradeWithoutCustomizerLogsAndGivesNoLoadout) {
  VekoWorld t;
  auto& car = MakeHub(t.world, "Coupe");
  auto& up = AddPart<VEKO_UpgradeComponent>(car.sceneObject(), "Upgrade");
  engine::LogCapture cap;
  // The upgrade sits on a car without a customizer, so callers get null and the log names the hub,
  // here Coupe.
  EXPECT_EQ(up.Loadout(), nullptr);
  EXPECT_TRUE(cap.Contains("Customizer component couldn't found on the Coupe!"));
}

TEST(VehicleFramework, SingletonCreatesOneObjectNamedAfterTheType) {
  VekoWorld t;
  // Counted before the first Instance() call, so the one extra object below is the singleton's own
  // and the second call adds none.
  size_t before = t.world.ObjectCount();
  VEKO_SceneManager* a = VEKO_SceneManager::Instance();
  VEKO_SceneManager* b = VEKO_SceneManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->sceneObject().name(), "VEKO_SceneManager");
  EXPECT_EQ(t.world.ObjectCount(), before + 1);
}
