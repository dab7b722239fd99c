#pragma once
// A siren choice button.
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Siren : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_Siren, VEKO_UIComponent)
  int index = 0;  ///< -1 no siren
  CD_FIELDS(index)
  void Upgrade();
  CD_METHODS(Upgrade)
};
