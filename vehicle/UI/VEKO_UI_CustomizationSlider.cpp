/*
 * Links a slider to one tuning value of the player car, chosen by customizationClass. OnEnable
 * reads the value from the loadout's customization data into the slider, and OnSlider sends the
 * slider's value to the customization manager. Both paths end by refreshing the number label.
 */
#include "vehicle/UI/VEKO_UI_CustomizationSlider.h"

#include <cmath>
#include <string>

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_CustomizationManager.h"

CD_REGISTER(VEKO_UI_CustomizationSlider)

void VEKO_UI_CustomizationSlider::Awake() { slider.Reset(GetComponent<engine::Slider>()); }

void VEKO_UI_CustomizationSlider::ShowValue() {
  if (engine::Text* t = sliderValue.get(); t && slider)
    t->text = std::to_string(static_cast<long>(std::lround(slider->value())));
}

void VEKO_UI_CustomizationSlider::OnEnable() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  if (!c || !slider) return;
  const VEKO_CustomizationData* d = c->GetLoadout()->customizationData.get();
  // Without stored data the slider keeps its current position.
  if (!d) return;
  using C = CustomizationClass;
  float v = 0;
  switch (customizationClass) {
    case C::Cambers_Front: v = d->cambersFront; break;
    case C::Cambers_Rear: v = d->cambersRear; break;
    case C::SuspensionSprings_Front: v = d->suspensionSpringForceFront; break;
    case C::SuspensionSprings_Rear: v = d->suspensionSpringForceRear; break;
    case C::SuspensionDistances_Front: v = d->suspensionDistanceFront; break;
    case C::SuspensionDistances_Rear: v = d->suspensionDistanceRear; break;
    case C::SuspensionDampers_Front: v = d->suspensionDamperFront; break;
    case C::SuspensionDampers_Rear: v = d->suspensionDamperRear; break;
    case C::SuspensionTargets_Front: v = d->suspensionTargetFront; break;
    case C::SuspensionTargets_Rear: v = d->suspensionTargetRear; break;
    // Returning here keeps an unlisted class from moving the slider to 0.
    default: return;
  }
  // Setting the value without notifying keeps the load from counting as a move, which could send
  // the value back to the car through OnSlider.
  slider->SetValueWithoutNotify(v);
  ShowValue();
}

void VEKO_UI_CustomizationSlider::OnSlider() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_CustomizationManager* m = c ? c->CustomizationManager() : nullptr;
  if (!m || !slider) return;
  const float v = slider->value();
  using C = CustomizationClass;
  // Each case must address the same quantity as its counterpart in OnEnable, or the slider would
  // change one setting and show another.
  switch (customizationClass) {
    case C::Cambers_Front: m->SetFrontCambers(v); break;
    case C::Cambers_Rear: m->SetRearCambers(v); break;
    case C::SuspensionSprings_Front: m->SetFrontSuspensionsSpringForce(v); break;
    case C::SuspensionSprings_Rear: m->SetRearSuspensionsSpringForce(v); break;
    case C::SuspensionDistances_Front: m->SetFrontSuspensionsDistances(v); break;
    case C::SuspensionDistances_Rear: m->SetRearSuspensionsDistances(v); break;
    case C::SuspensionDampers_Front: m->SetFrontSuspensionsSpringDamper(v); break;
    case C::SuspensionDampers_Rear: m->SetRearSuspensionsSpringDamper(v); break;
    case C::SuspensionTargets_Front: m->SetFrontSuspensionsTargetPos(v); break;
    case C::SuspensionTargets_Rear: m->SetRearSuspensionsTargetPos(v); break;
  }
  ShowValue();
}
