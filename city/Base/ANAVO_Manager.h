#pragma once
// Base of the framework's managers; no state of its own.
#include "engine/core/Component.h"

class ANAVO_Manager : public engine::Component {
 public:
  CD_COMPONENT(ANAVO_Manager, engine::Component)
};
