/*
 * Checks that the customization widgets show and change the state of the player's car. The widgets
 * are not handed that car: they reach it through the scene manager's activePlayerVehicle, which
 * the tests set or clear to steer them. Sliders are moved without notification, so a widget reacts
 * when its handler is called or a frame runs, not at the moment of the move.
 */
#include <gtest/gtest.h>

#include "CustomizationRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/UI/VEKO_ColorPickerBySliders.h"
#include "vehicle/UI/VEKO_UI_CustomizationSlider.h"
#include "vehicle/UI/VEKO_UI_Customizer.h"
#include "vehicle/UI/VEKO_UI_Siren.h"
#include "vehicle/UI/VEKO_UI_Upgrade.h"

using namespace veko_test;

namespace {
// The world owns the slider, so the returned reference is good only while that world lives.
engine::Slider& NewSlider(engine::World& w, float min, float max) {
  auto& s = w.CreateObject("Slider").AddComponent<engine::Slider>();
  s.SetMinValue(min);
  s.SetMaxValue(max);
  return s;
}
}  // namespace

TEST(CustomizationWidgets, TuningSliderShowsTheStoredValueAndSetsTheMovedOne) {
  CustomRig r;
  VEKO_SceneManager::Instance()->activePlayerVehicle.Reset(&r.car);
  r.t.Frames(1);
  r.customizer.GetLoadout()->customizationData->cambersFront = -2;
  auto& obj = r.t.world.CreateObject("Camber");
  // Kept inactive while it is wired up, because the widget reads the stored value when its object
  // is switched on; the label has to be in place by then.
  obj.SetActive(false);
  auto& slider = obj.AddComponent<engine::Slider>();
  slider.SetMinValue(-5);
  slider.SetMaxValue(5);
  // No setting is chosen on the widget, so its default is what ties it to the front camber.
  auto& widget = obj.AddComponent<VEKO_UI_CustomizationSlider>();
  auto& label = r.t.world.CreateObject("Label").AddComponent<engine::Text>();
  widget.sliderValue.Reset(&label);
  // Differs on purpose from the stored -2, so a widget that wrote to the wheel while showing its
  // value would be caught.
  r.front.leftWheelCollider->camber = 1;
  obj.SetActive(true);
  EXPECT_FLOAT_EQ(slider.value(), -2);
  EXPECT_EQ(label.text, "-2");
  EXPECT_FLOAT_EQ(r.front.leftWheelCollider->camber, 1);  // showing is not setting
  slider.SetValueWithoutNotify(-3);
  widget.OnSlider();
  EXPECT_FLOAT_EQ(r.front.leftWheelCollider->camber, -3);
  EXPECT_EQ(label.text, "-3");
}

TEST(CustomizationWidgets, ColourPickerWaitsForACarThatCanTakeTheColour) {
  VekoWorld t;
  auto& picker = t.world.CreateObject("Picker").AddComponent<VEKO_ColorPickerBySliders>();
  picker.colorType = VEKO_ColorPickerBySliders::ColorType::WheelSmoke;
  auto& red = NewSlider(t.world, 0, 1);
  auto& green = NewSlider(t.world, 0, 1);
  auto& blue = NewSlider(t.world, 0, 1);
  picker.redSlider.Reset(&red);
  picker.greenSlider.Reset(&green);
  picker.blueSlider.Reset(&blue);
  t.Frames(1);
  red.SetValueWithoutNotify(1);
  green.SetValueWithoutNotify(0);
  blue.SetValueWithoutNotify(0);
  t.Frames(1);  // no player car yet
  EXPECT_NE(picker.oldColor, (engine::Color{1, 0, 0, 1}));
  VEKO_CarController& car = MakeHub(t.world, "Late");
  auto& customizer = AddPart<VEKO_Customizer>(car.sceneObject(), "Customizer");
  AddPart<VEKO_VehicleUpgrade_CustomizationManager>(customizer.sceneObject(), "Tuning");
  VEKO_SceneManager::Instance()->activePlayerVehicle.Reset(&car);
  // The sliders have not moved since the frame without a car, so red arriving now shows that the
  // picker tries again later instead of dropping the choice.
  t.Frames(1);
  EXPECT_EQ(picker.oldColor, (engine::Color{1, 0, 0, 1}));
}

TEST(CustomizationWidgets, PanelButtonsFollowTheManagersAndUpgradeShowsTheNewLevel) {
  CustomRig r;
  r.engine.maximumTorqueAsNM = 400;
  r.sirens.SetEnabled(false);
  // Removed at once, so the panel's first frame already finds no siren manager. r.sirens must not
  // be used after this.
  r.t.world.DestroyImmediate(&r.sirens.sceneObject());
  VEKO_SceneManager::Instance()->activePlayerVehicle.Reset(&r.car);
  auto& panel = r.t.world.CreateObject("Panels").AddComponent<VEKO_UI_Customizer>();
  auto& sirensButton = r.t.world.CreateObject("Sirens").AddComponent<engine::Button>();
  auto& paintsButton = r.t.world.CreateObject("Paints").AddComponent<engine::Button>();
  panel.sirensButton.Reset(&sirensButton);
  panel.paintsButton.Reset(&paintsButton);
  r.t.Frames(1);
  EXPECT_FALSE(sirensButton.interactable());
  EXPECT_TRUE(paintsButton.interactable());
  r.t.world.CreateObject("Siren").AddComponent<VEKO_UI_Siren>().Upgrade();  // no siren manager: nothing

  // These upgrades bypass the button, so the 2 on its label can only come from the manager's
  // level, not from a count of clicks.
  r.upgrades.UpgradeEngine();
  r.upgrades.UpgradeEngine();
  auto& obj = r.t.world.CreateObject("EngineButton");
  obj.SetActive(false);
  auto& up = obj.AddComponent<VEKO_UI_Upgrade>();
  auto& label = r.t.world.CreateObject("Level").AddComponent<engine::Text>();
  up.levelText.Reset(&label);
  obj.SetActive(true);
  EXPECT_EQ(label.text, "2");
  up.OnClick();
  EXPECT_EQ(label.text, "3");
  // Three levels fit 4 percent of the base each: 400 + 3 * 16 = 448. Compounding the same 4
  // percent would give about 449.9.
  EXPECT_FLOAT_EQ(r.engine.maximumTorqueAsNM, 448);
  // The paints button was usable until now, so the panel has to look at the player car again on
  // later frames, not just at its start.
  VEKO_SceneManager::Instance()->activePlayerVehicle.Reset();
  r.t.Frames(1);
  EXPECT_FALSE(paintsButton.interactable());
}
