#pragma once
// The mission kinds; new mission objects are named after them.
#include "engine/core/Serialization.h"

class NAVO_GameModes {
 public:
  enum class Mode { Race = 0, Trailblazer = 1, Pursuit = 2, Checkpoint = 3 };
};

CD_ENUM_NAMES(NAVO_GameModes::Mode, "Race", "Trailblazer", "Pursuit", "Checkpoint")
