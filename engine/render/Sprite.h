#pragma once
// A rectangle of a texture with a pivot and a nine-slice border, as images and sprite renderers show it.
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  CD_TYPE(Sprite, Asset)
  Sprite() = default;

  std::shared_ptr<Texture2D> texture;
  Rect rect;                  ///< pixels of the texture, origin bottom-left
  Vector2 pivot{0.5f, 0.5f};  ///< 0..1 within rect
  Vector4 border;             ///< nine-slice insets in pixels: left, bottom, right, top
  float pixelsPerUnit = 100;  ///< pixels per world unit

  // `rect` is clamped to the texture; a null texture gives an empty sprite.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Vector4 border = {});
  // The whole texture as a sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
  // rect in 0..1 texture coordinates; (0,0,1,1) when there is no texture.
  Rect uvRect() const;
  Vector2 size() const { return {rect.width, rect.height}; }
};

}  // namespace engine
