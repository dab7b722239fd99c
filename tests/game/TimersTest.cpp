/*
 * Checks the rules of TimerManager::RunTimeOnce: how names merge requests, how delays are rounded
 * and limited, and what happens on errors and shutdown. The fixture installs polled timers on a
 * fake clock, so an action runs inside Advance or At and nowhere else. Actions made by Note add
 * their label to `ran`, which records both what ran and in which order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/FakeClock.h"
#include "engine/tasks/OneShotTimers.h"
#include "game/Scripts/TimerManager.h"

namespace {

class TimerManagerTest : public ::testing::Test {
 protected:
  TimerManagerTest() : timers(clock, engine::OneShotTimers::Drive::Polled) {
    engine::Log::SetConsoleEnabled(false);
    TimerManager::UseTimers(&timers);
  }
  // TimerManager was given a pointer to the `timers` member, so it is cleared before that member
  // is destroyed.
  ~TimerManagerTest() override {
    TimerManager::UseTimers(nullptr);
    engine::Log::SetConsoleEnabled(true);
  }
  void Advance(double s) {
    clock.Advance(s);
    timers.Poll();
  }
  // Sets an absolute time where Advance adds to the present one. Tests on exact millisecond limits
  // use it so that no rounding builds up from repeated sums.
  void At(double t) {
    clock.Set(t);
    timers.Poll();
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }

  engine::LogCapture log;
  engine::FakeClock clock;
  engine::OneShotTimers timers;
  std::vector<std::string> ran;
};

}  // namespace

TEST_F(TimerManagerTest, NullActionIsRefusedAndLeavesTheNameFree) {
  try {
    TimerManager::RunTimeOnce(1, nullptr, "retry");
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Action cannot be null."), std::string::npos);
  }
  // Had the refused call claimed the name, this request would be ignored as a duplicate and `ran`
  // would stay empty.
  TimerManager::RunTimeOnce(1, Note("first"), "retry");
  Advance(1);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(TimerManagerTest, ANamedRunIgnoresRequestsUnderItsNameUntilItHasRun) {
  TimerManager::RunTimeOnce(2, Note("first"), "retry");
  Advance(1);
  // If accepted, this would run at 1.5 seconds. Nothing has run by then, and at 2 seconds the
  // first request and the one under another name both come due.
  TimerManager::RunTimeOnce(0.5f, Note("second"), "retry");
  TimerManager::RunTimeOnce(1, Note("other name"), "other");
  Advance(0.5);
  EXPECT_TRUE(ran.empty());
  Advance(0.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "other name"}));
  TimerManager::RunTimeOnce(1, Note("after"), "retry");
  Advance(1);
  EXPECT_EQ(ran.back(), "after");
}

TEST_F(TimerManagerTest, RequestsUnderTheNameFromInsideItsActionAreIgnored) {
  TimerManager::RunTimeOnce(
      1,
      [this] {
        ran.push_back("outer");
        // The name is still held while its action runs, so this request is dropped. The second
        // Advance below gives it time to show up if it were not.
        TimerManager::RunTimeOnce(0, Note("inner"), "retry");
      },
      "retry");
  Advance(1);
  Advance(1);
  EXPECT_EQ(ran, std::vector<std::string>{"outer"});
}

TEST_F(TimerManagerTest, UnnamedRunsAreNeverMergedAndAllRun) {
  for (int i = 0; i < 3; ++i) TimerManager::RunTimeOnce(1, Note("unnamed"), "");
  Advance(1);
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(TimerManagerTest, DelaysAreWholeMilliseconds) {
  TimerManager::RunTimeOnce(2.5f, Note("2.5 s"), "");
  TimerManager::RunTimeOnce(0.0019f, Note("1.9 ms"), "");  // truncated to 1 ms
  TimerManager::RunTimeOnce(0, Note("0 s"), "");
  At(0);
  EXPECT_EQ(ran, std::vector<std::string>{"0 s"});
  At(0.001);
  EXPECT_EQ(ran.back(), "1.9 ms");
  At(2.499);
  EXPECT_EQ(ran.size(), 2u);
  At(2.5);
  EXPECT_EQ(ran.back(), "2.5 s");
}

TEST_F(TimerManagerTest, DelaysOutsideTheRangeRunAtOnceOrAtTheLongestDelay) {
  TimerManager::RunTimeOnce(-3, Note("negative"), "");
  TimerManager::RunTimeOnce(std::numeric_limits<float>::quiet_NaN(), Note("nan"), "");
  TimerManager::RunTimeOnce(1e12f, Note("too long"), "");
  Advance(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"negative", "nan"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is too long"));
  // The overlong delay is cut to 2147483647 ms, the largest 32-bit signed integer. One millisecond
  // earlier it must still be waiting.
  At(2147483.646);
  EXPECT_EQ(ran.size(), 2u);
  At(2147483.647);
  EXPECT_EQ(ran.back(), "too long");
}

// The exception must not escape from Advance, and the name has to be freed on this path too, or
// later requests under it would be ignored.
TEST_F(TimerManagerTest, AThrowingActionIsLoggedAndReleasesItsName) {
  TimerManager::RunTimeOnce(
      1, [] { throw std::runtime_error("boom"); }, "retry");
  Advance(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  TimerManager::RunTimeOnce(1, Note("again"), "retry");
  Advance(1);
  EXPECT_EQ(ran, std::vector<std::string>{"again"});
}

TEST_F(TimerManagerTest, ShutdownDropsPendingRunsAndRefusesNewOnes) {
  TimerManager::RunTimeOnce(1, Note("named"), "retry");
  TimerManager::RunTimeOnce(1, Note("unnamed"), "");
  TimerManager::Shutdown();
  TimerManager::RunTimeOnce(1, Note("late"), "");
  // Five seconds is well past each delay, so an empty `ran` means the runs were dropped rather
  // than still waiting.
  Advance(5);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(timers.PendingCount(), 0u);
}
