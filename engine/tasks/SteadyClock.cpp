/*
 * Converts the steady clock's time since its epoch into seconds as a double.
 */
#include "engine/tasks/SteadyClock.h"

namespace engine {

double SteadyClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SteadyClock& SteadyClock::Shared() {
  static SteadyClock clock;
  return clock;
}

}  // namespace engine
