#pragma once
// A wheel choice: fits an entry of the changeable-wheel list, bought or as a preview.
#include "vehicle/UI/VEKO_UI_ChoiceButton.h"

class VEKO_UI_Wheel : public VEKO_UI_ChoiceButton {
 public:
  CD_COMPONENT(VEKO_UI_Wheel, VEKO_UI_ChoiceButton)
  int wheelIndex = 0;
  CD_FIELDS(wheelIndex)
  void OnClick();
  CD_METHODS(OnClick)
};
