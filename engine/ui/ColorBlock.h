#pragma once
// The tints a selectable gives its target graphic in each state.
#include "engine/core/Serialization.h"
#include "engine/math/Color.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;  ///< 1..5, scales the tint
  float fadeDuration = 0.1f;  ///< seconds (unscaled)
  CD_PLAIN_FIELDS(normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, colorMultiplier,
                  fadeDuration)
};

}  // namespace engine
