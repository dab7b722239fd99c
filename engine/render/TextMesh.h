#pragma once
// Text drawn in the world (labels, dial readouts) with a font, size, colour and anchor.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/AssetField.h"
#include "engine/render/Font.h"

namespace engine {

class TextMesh : public Component {
 public:
  CD_COMPONENT(TextMesh, Component)
  TextMesh() { SetReceivesUpdates(false); }
  ~TextMesh() override;
  void OnEnable() override;
  void OnDisable() override;

  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  enum class Alignment { Left, Center, Right };

  std::string text;
  std::shared_ptr<Font> font;  ///< nullptr: the default font
  int fontSize = 0;            ///< pixels of the glyphs; 0: the font's baked size
  float characterSize = 1;     ///< world units per 10 pixels of glyph
  float lineSpacing = 1;
  Anchor anchor = Anchor::UpperLeft;
  Alignment alignment = Alignment::Left;
  Color color = Color::white();
  CD_FIELDS(text, font, fontSize, characterSize, lineSpacing, anchor, alignment, color)

  // The font used: `font`, else the default.
  std::shared_ptr<Font> usedFont() const;
  // World units per glyph pixel.
  float worldScale() const { return characterSize * 0.1f; }
};

}  // namespace engine
