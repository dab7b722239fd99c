#pragma once
// The world's canvases: lays them out when something they depend on changed and fills the GL back end's
// canvas draw lists once per frame.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Canvas;
class CanvasDrawList;

class UISystem final : public WorldSystem {
 public:
  explicit UISystem(World& world) : world_(world) {}
  static UISystem& Of(World& world) { return world.GetOrAddSystem<UISystem>(); }

  void Register(Canvas& c);
  void Unregister(Canvas& c);
  // Enabled root canvases that draw on screen, sorted by sortingOrder (stable: enable order).
  std::vector<Canvas*> SortedCanvases() const;
  // Enabled root canvases drawn in the 3D view.
  std::vector<Canvas*> WorldCanvases() const;
  void LayoutAll();
  // Layout and draw-list building for every canvas (the frame's Render step).
  void Render() override;

 private:
  void Collect(std::vector<Canvas*>& screen, std::vector<Canvas*>& inWorld) const;

  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> screen_, inWorld_;  // the frame's, kept to save allocating them each frame
  CanvasDrawList* lists_ = nullptr;
};

}  // namespace engine
