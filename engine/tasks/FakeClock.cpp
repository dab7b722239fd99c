/*
 * Keeps a settable time behind a mutex so that one thread can move it while others read it.
 * Advance refuses negative steps, while Set takes any finite value, even an earlier one.
 */
#include "engine/tasks/FakeClock.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

double FakeClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Warning("FakeClock ignores a step of {} seconds", seconds);
    return;
  }
  std::lock_guard lock(mutex_);
  now_ += seconds;
}

void FakeClock::Set(double seconds) {
  if (!std::isfinite(seconds)) {
    Log::Warning("FakeClock ignores a non-finite time");
    return;
  }
  std::lock_guard lock(mutex_);
  now_ = seconds;
}

}  // namespace engine
