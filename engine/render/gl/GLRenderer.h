#pragma once
// OpenGL 3.3 core back end: owns a window (when a display exists) or an off-screen context, draws every
// enabled camera of a world by depth and then the canvases' draw lists, and reads the frame back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class World;

class GLRenderer {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    std::string title = "citydrive";
    bool offscreen = false;  ///< never open a window, even with a display
    bool vsync = true;
  };
  // nullptr with a log line when no GL 3.3 context can be made at all (window, SDL off-screen driver, EGL).
  static std::unique_ptr<GLRenderer> Create(const Options& options);
  static std::unique_ptr<GLRenderer> Create() { return Create(Options{}); }
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Draws one frame of `world` into the frame buffer (and the window, when there is one). Also sets the
  // Screen size to the frame size.
  void Render(World& world);
  // Shows the frame in the window; nothing off-screen.
  void Present();
  void Resize(int width, int height);

  int width() const;
  int height() const;
  bool hasWindow() const;
  // "window", "sdl-offscreen" or "egl-surfaceless".
  const std::string& contextKind() const;
  std::string glRenderer() const;  // the GL_RENDERER string

  // RGBA8 rows bottom to top.
  std::vector<uint8_t> ReadPixels() const;
  Color ReadPixel(int x, int y) const;  // origin bottom-left; clear outside the frame
  // Writes the last frame as PNG through a temporary file and a rename; false with a log line on failure.
  bool SaveScreenshotPNG(const std::string& path) const;

  struct Impl;

 private:
  explicit GLRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
