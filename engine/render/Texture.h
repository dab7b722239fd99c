#pragma once
// Base of images the renderer samples: size, filtering and wrapping; Texture2D and RenderTexture derive.
#include <cstdint>

#include "engine/core/Assets.h"

namespace engine {

class Texture : public Asset {
 public:
  CD_TYPE(Texture, Asset)
  enum class FilterMode { Point, Bilinear, Trilinear };
  enum class WrapMode { Repeat, Clamp };

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  // Bumped when the pixels change; the GL back end re-uploads when it differs from what it holds.
  uint64_t version() const { return version_; }
  virtual bool isRenderTexture() const { return false; }

 protected:
  void Touch() { ++version_; }
  int width_ = 0;
  int height_ = 0;

 private:
  uint64_t version_ = 1;
};

}  // namespace engine

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
