#pragma once
// Splits text with <color=..>, <size=..>, <b> and <i> tags into styled runs; malformed tags stay literal.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class RichText {
 public:
  struct Run {
    std::string text;
    Color color = Color::white();
    bool hasColor = false;  ///< false: the component's colour
    float size = 0;         ///< 0: the component's font size
    bool bold = false;
    bool italic = false;
  };
  // Adjacent text with the same style forms one run; a '\n' stays inside the run text.
  static std::vector<Run> Parse(std::string_view text);
  // The text without its tags.
  static std::string Strip(std::string_view text);
  // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
