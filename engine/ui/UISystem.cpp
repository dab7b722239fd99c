#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/render/CanvasDrawList.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UISystem::Register(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UISystem::Unregister(Canvas& c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->drawsOnScreen() && c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Canvas*> UISystem::WorldCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (!c->drawsOnScreen() && c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void UISystem::LayoutAll() {
  for (Canvas* c : SortedCanvases()) c->UpdateLayout();
}

void UISystem::Render() {
  auto canvases = SortedCanvases();
  auto inWorld = WorldCanvases();
  if (canvases.empty() && inWorld.empty()) return;
  CanvasDrawList& lists = CanvasDrawList::Frame(world_);
  for (Canvas* c : canvases) {
    c->EnsureLayout();
    auto& list = lists.Submit(c->name(), c->sortingOrder);
    c->BuildDrawList(list.quads);
  }
  for (Canvas* c : inWorld) c->SubmitWorld(lists);
}

}  // namespace engine
