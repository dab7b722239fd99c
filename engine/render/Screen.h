#pragma once
// Size and density of the screen the game draws to; the app or the GL back end sets them.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Sizes below 1 are refused with a log line.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
};

}  // namespace engine
