#pragma once
// The customization screen's back button: refuses to leave while the cart holds an unpaid item.
#include "city/Base/ANAVO_Component.h"

class NAVO_UI_CustomizationBackButton : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_CustomizationBackButton, ANAVO_Component)

  engine::Ref<engine::SceneObject> mainMenuPanel;  ///< the panel to return to

  CD_FIELDS(mainMenuPanel)

  void OnClick();

  CD_METHODS(OnClick)
};
