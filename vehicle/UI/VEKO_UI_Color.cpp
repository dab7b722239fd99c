/*
 * Paints the player car with m_Color on a click, as paid or unpaid; without a paint manager the
 * button isn't marked selected either.
 */
#include "vehicle/UI/VEKO_UI_Color.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"

CD_REGISTER(VEKO_UI_Color)

void VEKO_UI_Color::OnClick() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_PaintManager* m = c ? c->PaintManager() : nullptr;
  if (!m) return;
  m->Paint(m_Color, IsPay());
  AfterFit();
}
