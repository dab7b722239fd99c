#pragma once
// Three sliders picking the tyre-smoke or headlight colour of the player car; a colour picked while no car
// can take it is applied on the first frame one can.
#include "engine/math/Color.h"
#include "engine/ui/Slider.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_ColorPickerBySliders : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_ColorPickerBySliders, VEKO_UIComponent)

  enum class ColorType { WheelSmoke, Headlights };

  ColorType colorType = ColorType::WheelSmoke;
  engine::Color color{1, 1, 1, 1};
  engine::Color oldColor{1, 1, 1, 1};
  engine::Ref<engine::Slider> redSlider, greenSlider, blueSlider;

  CD_FIELDS(colorType, color, redSlider, greenSlider, blueSlider)

  void OnEnable() override;
  void Update() override;
};

CD_ENUM_NAMES(VEKO_ColorPickerBySliders::ColorType, "WheelSmoke", "Headlights")
