#pragma once
// A paint choice: paints the player car, bought or as a preview as its price tag says.
#include "engine/math/Color.h"
#include "vehicle/UI/VEKO_UI_ChoiceButton.h"

class VEKO_UI_Color : public VEKO_UI_ChoiceButton {
 public:
  CD_COMPONENT(VEKO_UI_Color, VEKO_UI_ChoiceButton)

  enum class PickedColor { Orange, Red, Green, Blue, Black, White, Cyan, Magenta, Pink };

  PickedColor _pickedColor = PickedColor::Red;  ///< a label for the scene author
  engine::Color m_Color{1, 1, 1, 1};            ///< the paint

  CD_FIELDS(_pickedColor, m_Color)

  void OnClick();
  CD_METHODS(OnClick)
};

CD_ENUM_NAMES(VEKO_UI_Color::PickedColor, "Orange", "Red", "Green", "Blue", "Black", "White", "Cyan", "Magenta", "Pink")
