/*
 * Raises the level chosen by upgradeClass through the player's upgrade manager and shows the
 * result. ShowLevel, run on enable and after a click, reads the level back from the manager
 * instead of counting here, so the label follows what the manager holds.
 */
#include "vehicle/UI/VEKO_UI_Upgrade.h"

#include <string>

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"

CD_REGISTER(VEKO_UI_Upgrade)

void VEKO_UI_Upgrade::OnClick() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_UpgradeManager* m = c ? c->UpgradeManager() : nullptr;
  if (!m) return;
  switch (upgradeClass) {
    case UpgradeClass::Engine: m->UpgradeEngine(); break;
    case UpgradeClass::Handling: m->UpgradeHandling(); break;
    case UpgradeClass::Brake: m->UpgradeBrake(); break;
    case UpgradeClass::Speed: m->UpgradeSpeed(); break;
  }
  if (levelText) ShowLevel();
}

void VEKO_UI_Upgrade::ShowLevel() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_UpgradeManager* m = c ? c->UpgradeManager() : nullptr;
  engine::Text* text = levelText.get();
  // Without a manager or a label the previous text stays.
  if (!m || !text) return;
  int level = 0;
  switch (upgradeClass) {
    case UpgradeClass::Engine: level = m->EngineLevel(); break;
    case UpgradeClass::Handling: level = m->HandlingLevel(); break;
    case UpgradeClass::Brake: level = m->BrakeLevel(); break;
    case UpgradeClass::Speed: level = m->SpeedLevel(); break;
  }
  text->text = std::to_string(level);
}
