#pragma once
// The parent of an AI path's nodes: names its children 1, 2, 3... and links each to its neighbours.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class AIPath : public engine::Component {
 public:
  CD_COMPONENT(AIPath, engine::Component)
  AIPath() { SetReceivesUpdates(false); }

  engine::Color pathColor{1, 0.5f, 0, 1};

  CD_FIELDS(pathColor)

  // Editing step: adds missing nodes, numbers the children in order and links node k to k - 1 and k + 1.
  void LinkNodes();
};
