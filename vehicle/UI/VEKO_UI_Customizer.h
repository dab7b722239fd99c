#pragma once
// The customization screen's panel controller: one group of widgets at a time, and the group buttons of
// managers the player car lacks greyed out.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Customizer : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_Customizer, VEKO_UIComponent)

  engine::Ref<engine::SceneObject> paints, wheels, customization, upgrades, spoilers, sirens, decals, neons;
  engine::Ref<engine::Button> paintsButton, wheelsButton, customizationButton, upgradesButton, spoilersButton,
      sirensButton, decalsButton, neonsButton;

  CD_FIELDS(paints, wheels, customization, upgrades, spoilers, sirens, decals, neons, paintsButton, wheelsButton,
            customizationButton, upgradesButton, spoilersButton, sirensButton, decalsButton, neonsButton)

  void OpenCustomizationPanel(engine::SceneObject* panel);
  // The scene's group buttons name their panel: one of the eight, by object name.
  void OpenCustomizationPanelNamed(std::string name);
  void CloseCustomizationPanels();
  CD_METHODS(OpenCustomizationPanelNamed, CloseCustomizationPanels)

  void Update() override;
};
