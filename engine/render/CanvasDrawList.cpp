#include "engine/render/CanvasDrawList.h"

#include <algorithm>

namespace engine {

CanvasDrawList::Quad CanvasDrawList::Quad::FromRect(const Rect& p, Color color, const Texture* texture,
                                                    const Rect& uv) {
  Quad q;
  q.corners = {Vector2{p.xMin(), p.yMin()}, Vector2{p.xMin(), p.yMax()}, Vector2{p.xMax(), p.yMax()},
               Vector2{p.xMax(), p.yMin()}};
  q.uvs = {Vector2{uv.xMin(), uv.yMin()}, Vector2{uv.xMin(), uv.yMax()}, Vector2{uv.xMax(), uv.yMax()},
           Vector2{uv.xMax(), uv.yMin()}};
  q.color = color;
  q.texture = texture;
  return q;
}

CanvasDrawList& CanvasDrawList::Frame(World& world) { return world.GetOrAddSystem<CanvasDrawList>(); }

CanvasDrawList::Canvas& CanvasDrawList::Submit(std::string name, int sortOrder) {
  auto c = std::make_unique<Canvas>();
  c->name = std::move(name);
  c->sortOrder = sortOrder;
  canvases_.push_back(std::move(c));
  return *canvases_.back();
}

std::vector<const CanvasDrawList::Canvas*> CanvasDrawList::Ordered() const {
  std::vector<const Canvas*> out;
  out.reserve(canvases_.size());
  for (const auto& c : canvases_) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

size_t CanvasDrawList::quadCount() const {
  size_t n = 0;
  for (const auto& c : canvases_) n += c->quads.size();
  return n;
}

}  // namespace engine
