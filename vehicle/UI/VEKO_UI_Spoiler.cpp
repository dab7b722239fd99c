/*
 * A click sends the index to the player's spoiler manager; a negative one goes as -1, ignores
 * IsPay and ends in MarkSelected instead of AfterFit.
 */
#include "vehicle/UI/VEKO_UI_Spoiler.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"

CD_REGISTER(VEKO_UI_Spoiler)

void VEKO_UI_Spoiler::OnClick() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_SpoilerManager* m = c ? c->SpoilerManager() : nullptr;
  if (!m) return;
  if (index >= 0) {
    m->Upgrade(index, IsPay());
    AfterFit();
    return;
  }
  m->Upgrade(-1, true);
  if (IVEKO_CartRemover* remover = veko_ui::FindOn<IVEKO_CartRemover>(buyButton.get())) remover->OnClick();
  MarkSelected();
}
