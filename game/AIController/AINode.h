#pragma once
// One numbered node of an AI path, linked to the node before and after it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

class AINode : public engine::Component {
 public:
  CD_COMPONENT(AINode, engine::Component)
  AINode() { SetReceivesUpdates(false); }

  struct NodeSetting {
    bool brakeing = false;
    CD_PLAIN_FIELDS(brakeing)
  };

  engine::Ref<engine::Transform> nextNode;
  engine::Ref<engine::Transform> previousNode;
  NodeSetting nodeSetting;
  engine::Color GizmosColor = engine::Color::white();

  CD_FIELDS(nextNode, previousNode, nodeSetting, GizmosColor)

  // Editing aid: the node turns to face the next one.
  void FaceNextNode();
};
