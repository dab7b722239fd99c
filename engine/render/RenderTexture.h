#pragma once
// An off-screen colour + depth target a camera renders into; materials and canvases may sample it.
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  CD_TYPE(RenderTexture, Texture)
  RenderTexture() = default;
  // Sizes below 1 become 1; sides above 8192 are clamped.
  RenderTexture(int width, int height, int depthBits = 24);

  int depth() const { return depthBits_; }
  void SetSize(int width, int height);
  bool isRenderTexture() const override { return true; }

 private:
  int depthBits_ = 24;
};

}  // namespace engine
