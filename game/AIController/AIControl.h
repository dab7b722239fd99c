#pragma once
// The lap markers of a path race: the node whose passing completes a lap and the start point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class AINode;

class AIControl : public engine::Component {
 public:
  CD_COMPONENT(AIControl, engine::Component)
  AIControl() { SetReceivesUpdates(false); }

  engine::Ref<engine::Transform> firstAINode;  ///< passing it completes a lap
  engine::Ref<engine::Transform> startPoint;
  std::vector<engine::Ref<AINode>> Posints;

  CD_FIELDS(firstAINode, startPoint, Posints)

  // The AIControl created last; nullptr when there is none (or it is gone).
  static AIControl* manage() { return manage_.get(); }

  void Awake() override { manage_.Reset(this); }

 private:
  static inline engine::Ref<AIControl> manage_;
};
