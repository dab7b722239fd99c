#pragma once
// Fixed-decimal number texts ("F0", "F2") for widgets that also use the UI text class, whose name hides the
// engine's text-format namespace.
#include <cmath>
#include <string>

#include <fmt/format.h>

class VEKO_NumberText {
 public:
  // Rounded half away from zero.
  static std::string F0(float v) { return fmt::format("{:.0f}", std::round(static_cast<double>(v))); }
  static std::string F2(float v) { return fmt::format("{:.2f}", std::round(static_cast<double>(v) * 100) / 100); }
};
