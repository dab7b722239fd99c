/*
 * Builds sprites as pixel rectangles over a shared texture and converts those rectangles to
 * texture coordinates. FromTexture goes through Create, so it gets the same clamping and defaults.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

CD_REGISTER(engine::Sprite)

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  auto s = std::make_shared<Sprite>();
  if (texture) {
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    // Clamping the far corner from x0 and y0 up keeps the size from going negative: x 90 with
    // width 20 on a 100 pixel wide texture gives 90..100.
    const float x1 = std::clamp(rect.x + rect.width, x0, tw), y1 = std::clamp(rect.y + rect.height, y0, th);
    s->rect = Rect::MinMaxRect(x0, y0, x1, y1);
    // The name must be read before the move below empties `texture`.
    s->SetName(texture->name());
  }
  s->texture = std::move(texture);
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
  Rect r;
  if (texture) r = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), r);
}

Rect Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  return {rect.x / tw, rect.y / th, rect.width / tw, rect.height / th};
}

}  // namespace engine
