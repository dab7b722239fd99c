// The telemetry panel, the option and demo widgets, and the driver animator.
#include "ControlsTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "vehicle/Demo/VEKO_Demo.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_CharacterController.h"
#include "vehicle/UI/VEKO_Telemetry.h"
#include "vehicle/UI/VEKO_UIManager.h"
#include "vehicle/UI/VEKO_UI_SetGearbox.h"
#include "vehicle/UI/VEKO_UI_SetMobileController.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using controls_test::ControlsTest;

// Every test here starts from a bare hub car built in the base fixture's world, and adds by hand
// the parts it is about. Members are reached through raw pointers because the fixture owns neither
// the manager nor the car.
class WidgetsTest : public ControlsTest {
 protected:
  WidgetsTest() {
    registry = VEKO_SceneManager::Instance();
    car = &veko_test::MakeHub(w.world);
  }
  engine::Text* NewText() { return &w.world.CreateObject("Text").AddComponent<engine::Text>(); }
  VEKO_SceneManager* registry = nullptr;
  VEKO_CarController* car = nullptr;
};

TEST_F(WidgetsTest, TelemetryNamesMissingAidsAndAnAirborneWheelsLastGround) {
  auto& axles = veko_test::AddPart<VEKO_Axles>(car->sceneObject(), "Axles");
  veko_test::AddAxle(axles, "Front", 1.3f);
  auto& t = w.world.CreateObject("Telemetry").AddComponent<VEKO_Telemetry>();
  t.ABS.Reset(NewText());
  t.gear.Reset(NewText());
  t.controllable.Reset(NewText());
  // The info is copied into the panel's list further down, yet the checks read it through this
  // local. That works because both copies refer to the same Text objects.
  VEKO_Telemetry::WheelInfo info;
  info.GroundHit_Wheel.Reset(NewText());
  info.GroundHit_Wheel->text = "unchanged";
  info.Sideways_Wheel.Reset(NewText());
  t.wheelInfos = {info};
  auto& ground = w.world.CreateObject("Asphalt").AddComponent<engine::BoxCollider>();
  // The wheel is given a ground collider by hand but never touches anything, which sets up a stale
  // hit on a wheel in the air.
  VEKO_WheelCollider* wheel = car->AllWheelColliders()[0].get();
  wheel->wheelHit.collider.Reset(&ground);
  // The panel shows two decimals, so 0.256 must come out as 0.26.
  wheel->wheelSlipAmountSideways = 0.256f;

  t.Update();
  EXPECT_EQ(t.ABS->text, "ABS: Not Equipped");
  EXPECT_EQ(t.gear->text, "Gear: 1");
  EXPECT_EQ(t.controllable->text, "Controllable: True");
  EXPECT_EQ(info.GroundHit_Wheel->text, "Hit: ");  // in the air, the old ground is not named
  EXPECT_EQ(info.Sideways_Wheel->text, "Slip_Sd: 0.26");
}

TEST_F(WidgetsTest, MobileControllerDropdownAcceptsOnlyTheFourModes) {
  auto& widget = w.world.CreateObject("Mobile").AddComponent<VEKO_UI_SetMobileController>();
  // Starting from Gyro makes a refused index visible: the four modes are 0 to 3, so 4 must leave
  // Gyro standing, while 3 selects Joystick.
  settings().mobileController = VEKO_Settings::MobileController::Gyro;
  widget.SetMobileController(4);
  EXPECT_EQ(settings().mobileController, VEKO_Settings::MobileController::Gyro);
  widget.SetMobileController(3);
  EXPECT_EQ(settings().mobileController, VEKO_Settings::MobileController::Joystick);
  EXPECT_TRUE(log.Contains("Mobile Controller has been changed to Joystick"));
}

TEST_F(WidgetsTest, GearboxDropdownSwitchesAManualCarToDnrpAndTheDashboardFollows) {
  auto& gearbox = veko_test::AddPart<VEKO_Gearbox>(car->sceneObject(), "Gearbox");
  gearbox.transmissionType = VEKO_Gearbox::TransmissionType::Manual;
  auto& dropdownObj = w.world.CreateObject("Gearbox");
  auto& dropdown = dropdownObj.AddComponent<engine::Dropdown>();
  dropdown.AddOptions({"Automatic", "DNRP", "Manual"});
  // The widget is added while its object is inactive, so switching the object on is what brings it
  // to life, with the gearbox and the options already in place. The dropdown then shows 2, the
  // position of "Manual" in the list.
  dropdownObj.SetActive(false);
  auto& widget = dropdownObj.AddComponent<VEKO_UI_SetGearbox>();
  dropdownObj.SetActive(true);
  EXPECT_EQ(dropdown.value(), 2);
  widget.GetGearbox(1);
  EXPECT_EQ(gearbox.transmissionType, VEKO_Gearbox::TransmissionType::Automatic_DNRP);
  // Three options give the indices 0 to 2, so 7 must leave the gearbox as the previous call set
  // it.
  widget.GetGearbox(7);
  EXPECT_EQ(gearbox.transmissionType, VEKO_Gearbox::TransmissionType::Automatic_DNRP);

  auto& ui = w.world.CreateObject("Dashboard").AddComponent<VEKO_UIManager>();
  ui.dnrp.Reset(&w.world.CreateObject("DNRP"));
  // Switched off first, so that only LateUpdate can account for it being active afterwards.
  ui.dnrp->SetActive(false);
  ui.LateUpdate();
  EXPECT_TRUE(ui.dnrp->activeSelf());
}

TEST_F(WidgetsTest, DemoSpawnRefusesAnIndexPastTheList) {
  auto& demo = w.world.CreateObject("Demo").AddComponent<VEKO_Demo>();
  // Selecting a bad index is not refused here; Spawn is the call after which the log must name it
  // and the hub car must still be the player's.
  demo.SelectVehicle(99);
  demo.Spawn();
  EXPECT_TRUE(log.Contains("no demo vehicle 99"));
  EXPECT_EQ(registry->activePlayerVehicle.get(), car);
}

class DriverTest : public WidgetsTest {
 protected:
  // Drag is zeroed so that it does not eat into the speeds the tests set. The one frame lets the
  // new component start before a test touches its fields.
  DriverTest() {
    car->Rigid()->drag = 0;
    driver = &car->sceneObject().AddComponent<VEKO_CharacterController>();
    Frames(1);
  }
  // Takes a positive speed and applies it against the car's forward direction, so Backwards(2) is
  // 2 m/s in reverse.
  void Backwards(float ms) { car->Rigid()->SetVelocity(car->transform().forward() * -ms); }
  VEKO_CharacterController* driver = nullptr;
};

// 1.5 does not raise the flag and 2 does, but once raised it survives 1.2 and drops only by 0.5.
// The speed of 1.2 is below one that failed to raise it, which a single threshold could not give.
TEST_F(DriverTest, ReversingFlagHasHysteresis) {
  Backwards(1.5f);
  Frames(2);
  EXPECT_FALSE(driver->reversing);
  Backwards(2);
  Frames(2);
  EXPECT_TRUE(driver->reversing);
  Backwards(1.2f);
  Frames(2);
  EXPECT_TRUE(driver->reversing);
  Backwards(0.5f);
  Frames(2);
  EXPECT_FALSE(driver->reversing);
}

TEST_F(DriverTest, ShiftFlagOutlastsTheShiftByATenthOfASecond) {
  // The flag value is set by hand, as if a shift had just ended. Four frames of 0.02 s leave it
  // above one half, and six frames, 0.12 s, must bring it below.
  driver->gearInput = 1;
  Frames(4);  // 0.08 s after the shift ended
  EXPECT_GT(driver->gearInput, 0.5f);
  Frames(2);
  EXPECT_LT(driver->gearInput, 0.5f);
}
