/*
 * Checks the showroom camera, the car selection screen and the customization trigger in small
 * worlds stepped a frame at a time. Components are wired up first, then Frames lets them start and
 * update, while drags and trigger entries are handed over as direct calls. The selection test also
 * goes through the shared key-value store, which has to be filled before the screen's first frame.
 */
#include <gtest/gtest.h>

#include "../VekoTestCar.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/Camera/VEKO_ShowroomCamera.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Demo/VEKO_CarSelectionExample.h"
#include "vehicle/Demo/VEKO_CustomizationDemo.h"
#include "vehicle/Others/VEKO_CustomizationTrigger.h"
#include "vehicle/Settings/VEKO_DemoVehicles.h"
#include "vehicle/UI/VEKO_UI_MobileDrag.h"

using namespace veko_test;

TEST(ShowroomCamera, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, expected;
  };
  // -400 wraps once to -40 and is clamped up to 5, where a full wrap to 320 would give 35. -10 is
  // not wrapped at all, since 350 would end at 35 too.
  for (Case c : {Case{370, 10}, Case{-400, 5}, Case{20, 20}, Case{-10, 5}, Case{800, 35}})
    EXPECT_FLOAT_EQ(VEKO_ShowroomCamera::ClampAngle(c.angle, 5, 35), c.expected) << c.angle;
}

TEST(ShowroomCamera, DragsThroughTheDragAreaTurnItAndThePitchStaysInItsLimits) {
  VekoWorld t;
  auto& target = t.world.CreateObject("Turntable");
  auto& camObj = t.world.CreateObject("ShowroomCamera");
  auto& cam = camObj.AddComponent<VEKO_ShowroomCamera>();
  cam.target.Reset(&target.transform());
  cam.orbitingNow = false;
  cam.smooth = false;
  auto& drag = t.world.CreateObject("Drag").AddComponent<VEKO_UI_MobileDrag>();
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam.orbitY, 5);  // clamped on the first frame
  engine::PointerEventData e;
  e.delta = {50, 100};
  // The drag area was given no camera, so it has to find one itself. The call changes the angles
  // at once and without limits: the pitch goes from 5 to 5 - 100 * 0.2 = -15, and the next frame
  // brings it back to 5.
  drag.OnDrag(e);
  EXPECT_FLOAT_EQ(cam.orbitX, 10);
  EXPECT_FLOAT_EQ(cam.orbitY, -15);
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam.orbitY, 5);
  EXPECT_NEAR((camObj.transform().position() - target.transform().position()).magnitude(), 8, 1e-3f);
}

TEST(ShowroomCamera, WithoutTargetWarnsAndSwitchesOff) {
  VekoWorld t;
  engine::LogCapture log;
  auto& cam = t.world.CreateObject("ShowroomCamera").AddComponent<VEKO_ShowroomCamera>();
  t.Frames(2);
  EXPECT_FALSE(cam.enabled());
  // Two frames but one message: once switched off, the camera must not warn again.
  EXPECT_EQ(log.Count("Camera target not found!"), 1);
}

TEST(CarSelection, StepsWrapAndAStoredIndexOutOfRangeIsBroughtIntoRange) {
  VekoWorld t;
  engine::KeyValueStore::Shared().SetInt("SelectedVEKOVehicle", 7);
  auto& screen = t.world.CreateObject("Selection").AddComponent<VEKO_CarSelectionExample>();
  t.Frames(1);
  const size_t n = VEKO_DemoVehicles::Instance()->vehicles.size();
  ASSERT_EQ(screen.spawnedVehicles.size(), n);
  // With three cars or more, index 1 is neither the first nor the last car, the two that the wrap
  // moves between.
  ASSERT_GE(n, 3u);
  // The stored 7 ends on the last car, for instance index 3 of four; the check fits lists of up to
  // eight cars.
  EXPECT_EQ(screen.selectedIndex, static_cast<int>(n) - 1);
  screen.NextVehicle();
  EXPECT_EQ(screen.selectedIndex, 0);
  EXPECT_TRUE(screen.spawnedVehicles[0]->sceneObject().activeSelf());
  EXPECT_FALSE(screen.spawnedVehicles[1]->sceneObject().activeSelf());
  screen.PreviousVehicle();
  EXPECT_EQ(screen.selectedIndex, static_cast<int>(n) - 1);
  screen.SelectVehicle();
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("SelectedVEKOVehicle", 0), static_cast<int>(n) - 1);
  EXPECT_TRUE(screen.spawnedVehicles.back()->canControl);
  screen.DeSelectVehicle();
  EXPECT_FALSE(screen.spawnedVehicles.back()->canControl);

  // With no cars at all the steps and the choice do nothing.
  auto& empty = t.world.CreateObject("Empty").AddComponent<VEKO_CarSelectionExample>();
  empty.spawnedVehicles.clear();
  empty.selectedIndex = 3;
  empty.NextVehicle();
  empty.PreviousVehicle();
  empty.SelectVehicle();
  // A step that wrapped against the empty list would have moved the index off 3.
  EXPECT_EQ(empty.selectedIndex, 3);
}

TEST(CustomizationTrigger, ParksTheCarAndReArmsAt30Metres) {
  VekoWorld t;
  auto& demo = t.world.CreateObject("Demo").AddComponent<VEKO_CustomizationDemo>();
  VEKO_CarController& car = MakeHub(t.world, "Customer");
  car.sceneObject().AddComponent<engine::BoxCollider>();
  AddPart<VEKO_Customizer>(car.sceneObject(), "Customizer");
  auto& zone = t.world.CreateObject("Zone");
  auto& trig = zone.AddComponent<VEKO_CustomizationTrigger>();
  // The mark is a child, so hiding it leaves the zone itself active and able to measure the
  // distance that shows it again.
  auto& mark = zone.CreateChild("Mark");
  trig.trigger.Reset(&mark);
  t.Frames(1);
  trig.OnTriggerEnter(*car.sceneObject().GetComponent<engine::BoxCollider>());
  EXPECT_EQ(demo.vehicle.get(), &car);
  EXPECT_FALSE(car.canControl);
  EXPECT_FALSE(mark.activeSelf());
  car.transform().SetPosition({0, 0, 29});
  t.Frames(1);
  EXPECT_FALSE(mark.activeSelf());
  // The limit is inclusive: 29 keeps the mark hidden, exactly 30 brings it back.
  car.transform().SetPosition({0, 0, 30});
  t.Frames(1);
  EXPECT_TRUE(mark.activeSelf());
  demo.DisableCustomization();
  EXPECT_TRUE(car.canControl);
}
