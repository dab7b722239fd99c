/*
 * Draws one quad over the rectangle, its corners and texture coordinates listed in the same order
 * so that they pair up.
 */
#include "engine/ui/RawImage.h"

#include <cstring>

namespace engine {

// Also stores the current values for the next comparison, so a second call without a change in
// between returns true.
bool RawImage::SameInputs() const {
  // The quad keeps only the texture's address, so the address is all that must match.
  bool same = drawnTexture_ == texture.get() && std::memcmp(&drawnUv_, &uvRect, sizeof(Rect)) == 0;
  drawnTexture_ = texture.get();
  drawnUv_ = uvRect;
  return same;
}

void RawImage::Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
  const Rect& r = drawRect();
  // An empty rectangle adds no quad.
  if (r.width <= 0 || r.height <= 0) return;
  const Matrix4x4& m = drawMatrix();
  CanvasDrawList::Quad q;
  q.corners = {ToScreen(m, {r.xMin(), r.yMin()}), ToScreen(m, {r.xMin(), r.yMax()}), ToScreen(m, {r.xMax(), r.yMax()}),
               ToScreen(m, {r.xMax(), r.yMin()})};
  q.uvs = {Vector2{uvRect.xMin(), uvRect.yMin()}, Vector2{uvRect.xMin(), uvRect.yMax()},
           Vector2{uvRect.xMax(), uvRect.yMax()}, Vector2{uvRect.xMax(), uvRect.yMin()}};
  q.color = color * tint;
  q.texture = texture.get();
  out.push_back(q);
}

}  // namespace engine

CD_REGISTER(engine::RawImage)
