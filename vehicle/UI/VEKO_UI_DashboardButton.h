/*
 * Declares one button class for the whole dashboard, where buttonType selects both the command
 * sent on a click and the car state shown on the lamp. It listens for vehicle changes while
 * enabled.
 */
#pragma once
// A dashboard button: sends its command to the input manager and shows the matching state on its lamp.
#include "engine/ui/EventHandlers.h"
#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/Event/VEKO_EventList.h"

class VEKO_UI_DashboardButton : public VEKO_UIComponent, public engine::IPointerClickHandler {
 public:
  CD_COMPONENT(VEKO_UI_DashboardButton, VEKO_UIComponent)

  enum class ButtonType {
    // The values are written out and run from 0 to 29 without gaps, in the same order as the names
    // registered below; add new types at the end of both lists to keep existing numbers.
    StartEngine = 0,
    StopEngine = 1,
    ABS = 2,
    ESP = 3,
    TCS = 4,
    Headlights = 5,
    LeftIndicator = 6,
    RightIndicator = 7,
    Low = 8,
    Med = 9,
    High = 10,
    SH = 11,
    GearUp = 12,
    GearDown = 13,
    HazardLights = 14,
    ChangeCamera = 15,
    SteeringHelper = 16,
    TractionHelper = 17,
    AngularDragHelper = 18,
    TurnHelper = 19,
    TrailAttachDetach = 20,
    GearToggle = 21,
    AutomaticGear_D = 22,
    AutomaticGear_N = 23,
    AutomaticGear_R = 24,
    AutomaticGear_P = 25,
    GearToggleAutomatic = 26,
    GearToggleDNRP = 27,
    GearToggleManual = 28,
    Options = 29
  };

  ButtonType buttonType = ButtonType::ChangeCamera;
  // Optional: without it the button still sends its command.
  engine::Ref<engine::SceneObject> imageOn;  ///< shown while the button's state is on

  CD_FIELDS(buttonType, imageOn)

  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Can be called at any time to bring the lamp in line with the car; it sends no command.
  void CheckImage();
  CD_METHODS(CheckImage)

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Identifies the vehicle-changed subscription for OnDisable; 0 while there is none.
  VEKO_EventList<>::Id vehicleChanged_ = 0;
};

CD_ENUM_NAMES(VEKO_UI_DashboardButton::ButtonType, "StartEngine", "StopEngine", "ABS", "ESP", "TCS", "Headlights",
              "LeftIndicator", "RightIndicator", "Low", "Med", "High", "SH", "GearUp", "GearDown", "HazardLights",
              "ChangeCamera", "SteeringHelper", "TractionHelper", "AngularDragHelper", "TurnHelper",
              "TrailAttachDetach", "GearToggle", "AutomaticGear_D", "AutomaticGear_N", "AutomaticGear_R",
              "AutomaticGear_P", "GearToggleAutomatic", "GearToggleDNRP", "GearToggleManual", "Options")
