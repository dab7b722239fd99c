/*
 * Declares a slider component that serves one of ten tuning values, front or rear. One enum picks
 * both the stored field that is read and the setter that is called, so the same class covers all
 * ten.
 */
#pragma once
// A tuning slider: shows the player car's stored value when enabled and sets it when moved.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_CustomizationSlider : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_CustomizationSlider, VEKO_UIComponent)

  enum class CustomizationClass {
    Cambers_Front,
    Cambers_Rear,
    SuspensionSprings_Front,
    SuspensionSprings_Rear,
    SuspensionDistances_Front,
    SuspensionDistances_Rear,
    SuspensionDampers_Front,
    SuspensionDampers_Rear,
    SuspensionTargets_Front,
    SuspensionTargets_Rear
  };

  CustomizationClass customizationClass = CustomizationClass::Cambers_Front;
  // Taken from the component's own object in Awake; while it is empty, loading and moving both do
  // nothing.
  engine::Ref<engine::Slider> slider;
  // Optional: without it the tuning still works and only the number is missing.
  engine::Ref<engine::Text> sliderValue;

  CD_FIELDS(customizationClass, sliderValue)

  void OnSlider();
  CD_METHODS(OnSlider)

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowValue();
};

// The names follow the enumerators' order, so a new class needs its name at the same place.
CD_ENUM_NAMES(VEKO_UI_CustomizationSlider::CustomizationClass, "Cambers_Front", "Cambers_Rear",
              "SuspensionSprings_Front", "SuspensionSprings_Rear", "SuspensionDistances_Front",
              "SuspensionDistances_Rear", "SuspensionDampers_Front", "SuspensionDampers_Rear",
              "SuspensionTargets_Front", "SuspensionTargets_Rear")
