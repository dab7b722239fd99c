/*
 * Sizes the render target, with the constructor going through SetSize so that both share its
 * limits.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

CD_REGISTER(engine::RenderTexture)

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) { SetSize(width, height); }

// For example, 0 x 10000 becomes 1 x 8192.
void RenderTexture::SetSize(int width, int height) {
  width_ = std::clamp(width, 1, 8192);
  height_ = std::clamp(height, 1, 8192);
  Touch();
}

}  // namespace engine
