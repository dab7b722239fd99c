#pragma once
// Checks a TrueType font's tables before the rasteriser sees it: that rasteriser reads offsets, counts
// and lengths from the file without bounds checks, so a truncated or damaged font would crash the game.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class TrueTypeCheck {
 public:
  struct Result {
    bool ok = false;
    std::string reason;  ///< what is wrong, when not ok
    int fontOffset = 0;  ///< where the (first) font starts: 0, or its place in a collection
    int glyphCount = 0;  ///< glyph indices from 0 to glyphCount - 1 are valid
  };
  // Checks the table directory; the head, hhea, maxp, hmtx, cmap, loca and glyf tables the rasteriser
  // reads; every loca entry against glyf; and each glyph's contours, points and components against its
  // own bytes. Kerning tables are not read (text is laid out without kerning).
  static Result Check(std::span<const uint8_t> file);
};

}  // namespace engine
