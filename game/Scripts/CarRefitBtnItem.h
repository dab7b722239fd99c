#pragma once
// One owned car of the refit list: shows it and makes the refit panel dress it.
#include "city/UI/NAVO_UI_CarButton.h"

class CarRefitBtnItem : public NAVO_UI_CarButton {
 public:
  CD_COMPONENT(CarRefitBtnItem, NAVO_UI_CarButton)

  void OnClikSelect();
  CD_METHODS(OnClikSelect)
};
