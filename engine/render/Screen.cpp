/*
 * Holds one screen size and density in file-local variables shared by the static getters and
 * setters.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }

void Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Warning("Screen size {}x{} refused; it stays {}x{}", width, height, gWidth, gHeight);
    return;
  }
  gWidth = width;
  gHeight = height;
}

// A zero, negative or NaN density is ignored without a log line.
void Screen::SetDpi(float dpi) {
  if (dpi > 0) gDpi = dpi;
}

}  // namespace engine
