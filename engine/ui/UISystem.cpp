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

void UISystem::Collect(std::vector<Canvas*>& screen, std::vector<Canvas*>& inWorld) const {
  screen.clear();
  inWorld.clear();
  for (Canvas* c : canvases_) {
    if (!c->isRootCanvas() || !c->isActiveAndEnabled()) continue;
    (c->drawsOnScreen() ? screen : inWorld).push_back(c);
  }
  // Stable insertion sort: the list is short and almost always in order already, and this allocates nothing.
  for (size_t i = 1; i < screen.size(); ++i) {
    Canvas* c = screen[i];
    size_t j = i;
    for (; j > 0 && c->sortingOrder < screen[j - 1]->sortingOrder; --j) screen[j] = screen[j - 1];
    screen[j] = c;
  }
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
  std::vector<Canvas*> out, inWorld;
  Collect(out, inWorld);
  return out;
}

std::vector<Canvas*> UISystem::WorldCanvases() const {
  std::vector<Canvas*> out, screen;
  Collect(screen, out);
  return out;
}

void UISystem::LayoutAll() {
  for (Canvas* c : SortedCanvases()) c->UpdateLayout();
}

void UISystem::Render() {
  Collect(screen_, inWorld_);
  if (screen_.empty() && inWorld_.empty()) return;
  if (!lists_) lists_ = &CanvasDrawList::Frame(world_);  // the world's systems live as long as it does
  CanvasDrawList& lists = *lists_;
  // Canvases switched on or off by layout code change canvases_, not these lists.
  for (size_t i = 0; i < screen_.size(); ++i) {
    Canvas* c = screen_[i];
    c->EnsureLayout();
    c->Submit(lists);
  }
  for (size_t i = 0; i < inWorld_.size(); ++i) inWorld_[i]->SubmitWorld(lists);
}

}  // namespace engine
