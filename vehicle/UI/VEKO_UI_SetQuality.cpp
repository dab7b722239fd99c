/*
 * Shows the engine's current quality level on enable and hands a new choice straight to
 * QualitySettings, with no range check here.
 */
#include "vehicle/UI/VEKO_UI_SetQuality.h"

#include "engine/render/QualitySettings.h"

CD_REGISTER(VEKO_UI_SetQuality)

void VEKO_UI_SetQuality::OnEnable() {
  if (!dropdown) dropdown.Reset(GetComponent<engine::Dropdown>());
  if (engine::Dropdown* d = dropdown.get()) d->SetValueWithoutNotify(engine::QualitySettings::GetQualityLevel());
}

void VEKO_UI_SetQuality::SetQualityLevel(int value) { engine::QualitySettings::SetQualityLevel(value, true); }
