#pragma once
// The real monotonic clock of the machine.
#include <chrono>

#include "engine/tasks/Clock.h"

namespace engine {

class SteadyClock final : public Clock {
 public:
  double Now() const override;
  static SteadyClock& Shared();
};

}  // namespace engine
