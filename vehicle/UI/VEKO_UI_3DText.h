#pragma once
// A world-space label that always faces the main camera.
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_3DText : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_3DText, VEKO_UIComponent)
  void Update() override;
};
