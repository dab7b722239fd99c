#pragma once
// A TrueType font baked into a glyph atlas, with the metrics text layout needs.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Texture.h"

namespace engine {

class Font : public Asset {
 public:
  CD_TYPE(Font, Asset)
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Metrics in pixels at the baked size; scale by (fontSize / bakedSize()).
  struct Glyph {
    Rect uv;         ///< atlas rectangle in 0..1, origin bottom-left
    Vector2 offset;  ///< from the pen on the baseline to the quad's bottom-left, y up
    Vector2 size;    ///< quad size
    float advance = 0;
  };

  // Bakes Latin text (ASCII, Latin-1 and common punctuation) at `pixelHeight`; false with a log line
  // when the bytes are not a usable font.
  bool Bake(std::vector<uint8_t> ttf, float pixelHeight = 32);
  static std::shared_ptr<Font> LoadFromFile(const std::string& path, float pixelHeight = 32);
  // DejaVu Sans, loaded once; nullptr (one log line) when the font file is missing.
  static std::shared_ptr<Font> Default();

  // The glyph of a code point; '?' for one that was not baked; nullptr only for an unbaked font.
  const Glyph* GetGlyph(char32_t codePoint) const;
  const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
  float bakedSize() const { return bakedSize_; }
  float ascent(float fontSize) const { return ascent_ * fontSize / bakedSize_; }
  float descent(float fontSize) const { return descent_ * fontSize / bakedSize_; }  // negative
  float lineHeight(float fontSize) const { return lineGap_ * fontSize / bakedSize_; }
  bool baked() const { return atlas_ != nullptr; }

  // Width of the widest line and height of all lines ('\n' breaks) at `fontSize` pixels.
  Vector2 MeasureText(std::string_view utf8, float fontSize) const;
  // Decodes UTF-8; malformed bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view utf8);

 private:
  std::vector<uint8_t> ttf_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
  float bakedSize_ = 32;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
