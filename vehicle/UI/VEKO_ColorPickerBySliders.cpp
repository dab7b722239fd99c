/*
 * Polls three sliders each frame and passes a changed colour to the player car's customization
 * manager. oldColor holds the last colour handed over and advances only after a manager has taken
 * the new one.
 */
#include "vehicle/UI/VEKO_ColorPickerBySliders.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_CustomizationManager.h"

CD_REGISTER(VEKO_ColorPickerBySliders)

void VEKO_ColorPickerBySliders::OnEnable() {
  // Treats the current colour as already applied, so showing the panel does not count as a pick.
  oldColor = color;
  if (redSlider) redSlider->SetValueWithoutNotify(color.r);
  if (greenSlider) greenSlider->SetValueWithoutNotify(color.g);
  if (blueSlider) blueSlider->SetValueWithoutNotify(color.b);
}

void VEKO_ColorPickerBySliders::Update() {
  // A missing slider contributes 0, and alpha is fixed at 1.
  color = {redSlider ? redSlider->value() : 0, greenSlider ? greenSlider->value() : 0,
           blueSlider ? blueSlider->value() : 0, 1};
  if (color == oldColor) return;
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_CustomizationManager* m = c ? c->CustomizationManager() : nullptr;
  if (!m) return;
  switch (colorType) {
    case ColorType::WheelSmoke: m->SetSmokeColor(color); break;
    case ColorType::Headlights: m->SetHeadlightsColor(color); break;
  }
  oldColor = color;
}
