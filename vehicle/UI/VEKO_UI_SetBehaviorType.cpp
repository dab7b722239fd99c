/*
 * Sends the chosen index to VEKO and, on enable, shows the stored one, or entry 0 when settings
 * are missing or overrideBehavior is off.
 */
#include "vehicle/UI/VEKO_UI_SetBehaviorType.h"

#include "vehicle/Interface/VEKO.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_UI_SetBehaviorType)

void VEKO_UI_SetBehaviorType::OnEnable() {
  if (!dropdown) dropdown.Reset(GetComponent<engine::Dropdown>());
  VEKO_Settings* s = VEKOSettings();
  if (engine::Dropdown* d = dropdown.get())
    d->SetValueWithoutNotify(s && s->overrideBehavior ? s->behaviorSelectedIndex : 0);
}

void VEKO_UI_SetBehaviorType::SetBehaviorType(int index) { VEKO::SetBehavior(index); }
