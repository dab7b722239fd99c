#pragma once
// A spoiler choice; -1 is the no-spoiler choice, always recorded, which also takes spoilers out of the cart.
#include "vehicle/UI/VEKO_UI_ChoiceButton.h"

class VEKO_UI_Spoiler : public VEKO_UI_ChoiceButton {
 public:
  CD_COMPONENT(VEKO_UI_Spoiler, VEKO_UI_ChoiceButton)
  int index = 0;  ///< -1 no spoiler
  CD_FIELDS(index)
  void OnClick();
  CD_METHODS(OnClick)
};
