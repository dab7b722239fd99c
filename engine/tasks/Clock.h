#pragma once
// A source of monotonic time in seconds, injectable so timers can be driven by tests.
namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start; never goes backwards for real clocks. Safe from any thread.
  virtual double Now() const = 0;
};

}  // namespace engine
