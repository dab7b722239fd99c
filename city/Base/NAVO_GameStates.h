#pragma once
// The gameplay scene's states: the player car takes input only in Started.
#include "engine/core/Serialization.h"

class NAVO_GameStates {
 public:
  enum class GameState { Stopped = 0, Countdown = 1, Paused = 2, Started = 3 };
  GameState gameState = GameState::Stopped;
};

CD_ENUM_NAMES(NAVO_GameStates::GameState, "Stopped", "Countdown", "Paused", "Started")
