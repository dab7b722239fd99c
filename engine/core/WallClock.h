#pragma once
// The calendar time of day in UTC, injectable so offers that run out after real minutes can be tested,
// and its text form for storing: the text read back gives the very same instant.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~WallClock() = default;
  virtual TimePoint UtcNow() const = 0;

  // The clock the game reads: the system's, unless a test set another. Main thread.
  static const WallClock& Current();
  // nullptr goes back to the system clock; the clock must outlive its use.
  static void Set(const WallClock* clock);

  // "2026-12-30 18:09:11.123456789" (UTC, nanoseconds), the form the store keeps.
  static std::string Format(TimePoint t);
  // Reads what Format writes (the fraction may have 0 to 9 digits); none for any other text.
  static std::optional<TimePoint> Parse(std::string_view text);
};

class SystemWallClock final : public WallClock {
 public:
  TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that stands still until told to move; for tests.
class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(TimePoint start = TimePoint{}) : now_(start) {}
  TimePoint UtcNow() const override { return now_; }
  void SetNow(TimePoint t) { now_ = t; }
  void Advance(std::chrono::system_clock::duration d) { now_ += d; }

 private:
  TimePoint now_;
};

// Installs a clock for one scope and puts the previous one back.
class ScopedWallClock {
 public:
  explicit ScopedWallClock(const WallClock& clock);
  ~ScopedWallClock();
  ScopedWallClock(const ScopedWallClock&) = delete;
  ScopedWallClock& operator=(const ScopedWallClock&) = delete;

 private:
  const WallClock* previous_;
};

}  // namespace engine
