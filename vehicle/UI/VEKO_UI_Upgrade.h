#pragma once
// A performance upgrade button: raises one level of the player car and shows it.
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Upgrade : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_Upgrade, VEKO_UIComponent)

  enum class UpgradeClass { Engine, Handling, Brake, Speed };

  UpgradeClass upgradeClass = UpgradeClass::Engine;
  engine::Ref<engine::Text> levelText;

  CD_FIELDS(upgradeClass, levelText)

  void OnClick();
  void ShowLevel();
  // A hook the upgrade price tag calls; nothing to do here.
  void Refresh() {}

  CD_METHODS(OnClick)

  void OnEnable() override { ShowLevel(); }
};

CD_ENUM_NAMES(VEKO_UI_Upgrade::UpgradeClass, "Engine", "Handling", "Brake", "Speed")
