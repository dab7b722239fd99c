#pragma once
// One finger on the touchscreen as the polled API reports it for a frame.
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< screen pixels, origin bottom-left
  Vector2 deltaPosition;  ///< since the previous frame
  float deltaTime = 0;    ///< seconds since the previous change
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
