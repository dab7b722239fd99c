/*
 * Collects the quad lists that canvases hand in for one frame. Submit creates one-off lists, Keep
 * hands back a list retained per owner, and both add a plain pointer to frame_, which Ordered and
 * quadCount read. OnFrameStart drops the one-off lists, empties frame_ and advances frameCount_,
 * so a retained list is drawn only in frames where Keep is called for it.
 */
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
  frame_.push_back(canvases_.back().get());
  return *canvases_.back();
}

CanvasDrawList::Canvas& CanvasDrawList::Keep(const void* owner, std::string_view name, int sortOrder, bool& fresh) {
  Kept* k = nullptr;
  for (Kept& e : kept_)
    if (e.owner == owner) k = &e;
  fresh = !k;
  if (!k) {
    // The 0 differs from frameCount_, which starts at 1, so a new entry passes the test below and
    // joins the current frame.
    kept_.push_back({owner, std::make_unique<Canvas>(), 0});
    k = &kept_.back();
  }
  Canvas& c = *k->list;
  if (c.name != name) c.name = name;
  c.sortOrder = sortOrder;
  if (k->frame != frameCount_) {
    k->frame = frameCount_;
    frame_.push_back(&c);
  }
  return c;
}

void CanvasDrawList::Forget(const void* owner) {
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& e) { return e.owner == owner; });
  if (it == kept_.end()) return;
  // frame_ does not own its canvases: the pointer has to go before the erase below destroys the
  // list, or Ordered would return a dangling one.
  frame_.erase(std::remove(frame_.begin(), frame_.end(), it->list.get()), frame_.end());
  kept_.erase(it);
}

void CanvasDrawList::Clear() {
  canvases_.clear();
  kept_.clear();
  frame_.clear();
}

void CanvasDrawList::OnFrameStart() {
  canvases_.clear();
  frame_.clear();
  ++frameCount_;
}

std::vector<const CanvasDrawList::Canvas*> CanvasDrawList::Ordered() const {
  std::vector<const Canvas*> out(frame_.begin(), frame_.end());
  // Stability is what keeps submission order among canvases of equal sortOrder.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

size_t CanvasDrawList::quadCount() const {
  size_t n = 0;
  for (const Canvas* c : frame_) n += c->quads.size();
  return n;
}

}  // namespace engine
