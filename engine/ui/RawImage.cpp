#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Populate(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
  const Rect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  const Matrix4x4 m = canvasMatrix();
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
