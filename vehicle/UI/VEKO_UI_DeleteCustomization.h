#pragma once
// The reset button: puts the player car back to stock.
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_DeleteCustomization : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_DeleteCustomization, VEKO_UIComponent)
  void OnClick();
  CD_METHODS(OnClick)
};
