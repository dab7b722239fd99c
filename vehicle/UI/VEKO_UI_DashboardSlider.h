/*
 * Declares the slider reference and the two indices whose difference marks a newly reached
 * position.
 */
#pragma once
// The dashboard's D-N-R-P gear slider: each new whole position selects that gear position.
#include "engine/ui/Slider.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_DashboardSlider : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_DashboardSlider, VEKO_UIComponent)

  enum class ButtonType { AutomaticGear_D = 0, AutomaticGear_N = 1, AutomaticGear_R = 2, AutomaticGear_P = 3 };

  ButtonType buttonType = ButtonType::AutomaticGear_D;
  engine::Ref<engine::Slider> slider;
  int currentIndex = 0;
  // Position seen by the previous Update; it is overwritten after OnValueChanged has run, so the
  // handler can still see both the old and the new position.
  int lastIndex = 0;

  CD_FIELDS(buttonType, slider)

  void OnValueChanged();
  CD_METHODS(OnValueChanged)

  void Awake() override;
  void Update() override;
};

CD_ENUM_NAMES(VEKO_UI_DashboardSlider::ButtonType, "AutomaticGear_D", "AutomaticGear_N", "AutomaticGear_R",
              "AutomaticGear_P")
