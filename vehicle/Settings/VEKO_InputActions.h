#pragma once
// The input-action asset the input manager and the rebinding read.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class VEKO_InputActions : public engine::Asset {
 public:
  CD_TYPE(VEKO_InputActions, engine::Asset)

  engine::Json inputActions;  ///< the action maps as data

  CD_FIELDS(inputActions)

  static VEKO_InputActions* Instance();
};
