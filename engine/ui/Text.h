#pragma once
// A text label: TrueType glyphs laid out in the rectangle with alignment, wrapping and rich-text tags.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AssetField.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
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
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
 public:
  CD_COMPONENT(Text, Graphic)
  std::string text;
  std::shared_ptr<Font> font;  ///< none: the default font
  int fontSize = 14;           ///< pixels of one line's em at scale 1
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;  ///< shrink (or grow) the size to fit the rectangle
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  CD_FIELDS(text, font, fontSize, fontStyle, lineSpacing, supportRichText, alignment, horizontalOverflow,
            verticalOverflow, resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize)

  Text() = default;

  // One laid-out glyph in the rectangle's local space.
  struct GlyphQuad {
    Rect local;
    Rect uv;
    Color color;
    bool bold = false;
    bool italic = false;
  };
  struct Layout {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;
    float usedSize = 0;  // font size after best fit
    Vector2 extent;      // width of the widest line, height of the lines
  };
  // Lays the text out in the current rectangle (wrapping, alignment, best fit).
  Layout ComputeLayout() const;
  // Size the text needs unwrapped (width) and wrapped at the current width (height).
  float preferredWidth() const;
  float preferredHeight() const;
  // The text as shown, tags removed when rich text is on.
  std::string shownText() const;
  const Font* resolvedFont() const;

  LayoutSizes GetLayoutSizes(int axis) const override;

 protected:
  void Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const override;
  bool SameInputs() const override;

 private:
  // The cached layout; valid until the next call.
  const Layout& LayoutAt(float size, float wrapWidth) const;
  const Layout& CurrentLayout() const;
  Layout LayoutUncached(float size, float wrapWidth) const;

  // Layout passes and drawing ask for the same layouts several times a frame; the last few are kept.
  struct CacheEntry {
    std::string text;
    const Font* font = nullptr;
    float size = 0, wrap = 0, lineSpacing = 0;
    Rect rect;
    Color color;
    int flags = -1;
    Layout layout;
  };
  mutable CacheEntry cache_[3];
  mutable int cacheNext_ = 0;

  // What the kept quads were made from beyond the rectangle, matrix and colours: a HUD's texts are drawn
  // every frame but change now and then, so an unchanged one is neither laid out nor mapped again.
  struct DrawnKey {
    std::string text;
    std::shared_ptr<Font> fontAsset;  // held, so its address is not reused while compared
    const Font* font = nullptr;
    const Texture* atlas = nullptr;
    int fontSize = 0, minSize = 0, maxSize = 0, flags = -1;
    float lineSpacing = 0;
  };
  mutable DrawnKey drawnKey_;
};

}  // namespace engine

CD_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight")
CD_ENUM_NAMES(engine::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
CD_ENUM_NAMES(engine::HorizontalWrapMode, "Wrap", "Overflow")
CD_ENUM_NAMES(engine::VerticalWrapMode, "Truncate", "Overflow")
