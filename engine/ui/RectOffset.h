#pragma once
// Padding of a layout group, in UI units.
#include "engine/core/Serialization.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  CD_PLAIN_FIELDS(left, right, top, bottom)
};

}  // namespace engine
