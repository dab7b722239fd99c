/*
 * Polls the slider in Update and compares its whole position with the one seen before, so the
 * input manager gets a gear request only on a change.
 */
#include "vehicle/UI/VEKO_UI_DashboardSlider.h"

#include "vehicle/Inputs/VEKO_InputManager.h"

CD_REGISTER(VEKO_UI_DashboardSlider)

void VEKO_UI_DashboardSlider::Awake() {
  if (!slider) slider.Reset(GetComponent<engine::Slider>());
  // Starting both indices at the present value keeps the first Update from requesting a gear.
  if (engine::Slider* s = slider.get()) currentIndex = lastIndex = static_cast<int>(s->value());
}

void VEKO_UI_DashboardSlider::Update() {
  engine::Slider* s = slider.get();
  if (!s) return;
  // The cast drops the fraction, so 1.9 still counts as position 1.
  currentIndex = static_cast<int>(s->value());
  if (currentIndex != lastIndex) OnValueChanged();
  lastIndex = currentIndex;
}

void VEKO_UI_DashboardSlider::OnValueChanged() {
  // Keeps the cast below within the four gear positions.
  if (currentIndex < 0 || currentIndex > 3) return;
  if (VEKO_InputManager* m = VEKO_InputManager::Instance())
    m->AutomaticGear(static_cast<VEKO_Gearbox::SemiAutomaticDNRPGear>(currentIndex));
}
