#pragma once
// On the boundary of another city: any car that touches it counts as arriving there for the task list.
#include "engine/core/Component.h"

class EnterCity : public engine::Component {
 public:
  CD_COMPONENT(EnterCity, engine::Component)
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// A near-miss hook of the scene; it does nothing yet.
class NearMiss : public engine::Component {
 public:
  CD_COMPONENT(NearMiss, engine::Component)
};
