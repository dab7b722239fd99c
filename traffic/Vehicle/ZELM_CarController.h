#pragma once
// A traffic car; for now only the night flag the game framework sets.
#include "engine/core/Component.h"

class ZELM_CarController : public engine::Component {
 public:
  CD_COMPONENT(ZELM_CarController, engine::Component)

  bool isNight = false;  ///< head and tail lights on

  CD_FIELDS(isNight)
};
