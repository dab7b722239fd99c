#pragma once
// A clock that only moves when told to, for deterministic tests of timed behaviour.
#include <mutex>

#include "engine/tasks/Clock.h"

namespace engine {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(double start = 0.0) : now_(start) {}
  double Now() const override;
  // Negative or non-finite steps are ignored: time never runs backwards.
  void Advance(double seconds);
  void Set(double seconds);

 private:
  mutable std::mutex mutex_;
  double now_;
};

}  // namespace engine
