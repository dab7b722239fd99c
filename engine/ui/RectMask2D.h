#pragma once
// Clips drawing and pointer hits of everything below to its rectangle (scroll views' viewports).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {
 public:
  CD_COMPONENT(RectMask2D, Component)
  RectMask2D() { SetReceivesUpdates(false); }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
