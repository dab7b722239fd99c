/*
 * Tests one-shot timers driven either by explicit Poll calls or by a background thread. The polled
 * tests follow one pattern: schedule, advance a FakeClock, poll, then compare what the actions
 * recorded, so no real time has to pass. The background tests cross threads and wait on promises
 * instead. Where a pool is given, actions run on its workers rather than on the polling or timer
 * thread.
 */
#include "engine/tasks/OneShotTimers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/FakeClock.h"
#include "engine/tasks/SteadyClock.h"
#include "engine/tasks/ThreadPool.h"

namespace {

using engine::FakeClock;
using engine::OneShotTimers;

class PolledTimers : public testing::Test {
 protected:
  FakeClock clock_{100.0};
  // Built from clock_, so it must be declared after it: members are constructed in declaration
  // order and destroyed in reverse.
  OneShotTimers timers_{clock_, OneShotTimers::Drive::Polled};
  std::vector<std::string> fired_;
  OneShotTimers::TimerId Add(double delay, std::string name) {
    // name is captured by value because the action runs in a later Poll, long after Add has
    // returned.
    return timers_.Schedule(delay, [this, name] { fired_.push_back(name); });
  }
};

TEST_F(PolledTimers, FireInDueOrderOnlyOnceDue) {
  Add(3.0, "c");
  Add(1.0, "a1");
  Add(2.0, "b");
  Add(1.0, "a2");  // same due time: schedule order
  // A negative delay counts as already due, so the first Poll fires this one alone while the clock
  // still reads 100.
  Add(-5.0, "now");
  EXPECT_EQ(timers_.Poll(), 1u);
  // The clock reads 100.999, just short of 101, when a1 and a2 fall due.
  clock_.Advance(0.999);
  EXPECT_EQ(timers_.Poll(), 0u);
  // Now at 102: a1 and a2 (due 101) and b (due 102) fire together, while c (due 103) stays
  // pending.
  clock_.Advance(1.001);
  EXPECT_EQ(timers_.Poll(), 3u);
  EXPECT_EQ(timers_.PendingCount(), 1u);
  clock_.Advance(10.0);
  timers_.Poll();
  EXPECT_EQ(fired_, (std::vector<std::string>{"now", "a1", "a2", "b", "c"}));
  EXPECT_EQ(timers_.Poll(), 0u);  // one-shot
}

TEST_F(PolledTimers, CancelledTimersNeverFire) {
  auto a = Add(1.0, "a");
  Add(1.0, "b");
  EXPECT_TRUE(timers_.Cancel(a));
  EXPECT_FALSE(timers_.Cancel(a));
  EXPECT_FALSE(timers_.Cancel(OneShotTimers::kInvalidTimer));
  EXPECT_EQ(timers_.PendingCount(), 1u);
  clock_.Advance(2.0);
  timers_.Poll();
  EXPECT_EQ(fired_, std::vector<std::string>{"b"});
  EXPECT_FALSE(timers_.Cancel(a));
}

TEST_F(PolledTimers, AnActionCanCancelALaterTimerDueInTheSamePoll) {
  // Captured by reference because the id exists only after the first action has been scheduled; it
  // is assigned before Poll runs that action.
  OneShotTimers::TimerId second = 0;
  timers_.Schedule(1.0, [&] {
    fired_.push_back("first");
    timers_.Cancel(second);
  });
  second = Add(1.0, "second");
  clock_.Advance(1.0);
  // Both timers were due when Poll began, so a count of 1 shows that a cancellation made halfway
  // through a poll still takes effect.
  EXPECT_EQ(timers_.Poll(), 1u);
  EXPECT_EQ(fired_, std::vector<std::string>{"first"});
}

TEST_F(PolledTimers, TimersScheduledByAnActionWaitForTheNextPoll) {
  timers_.Schedule(0.0, [&] {
    fired_.push_back("outer");
    Add(0.0, "inner");
  });
  // inner is due at once, yet the first call returns 1. Otherwise an action that keeps
  // rescheduling itself with no delay could stop Poll from ever returning.
  EXPECT_EQ(timers_.Poll(), 1u);
  EXPECT_EQ(timers_.Poll(), 1u);
  EXPECT_EQ(fired_, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(PolledTimers, ExceptionsAreLoggedAndLaterTimersStillFire) {
  timers_.Schedule(1.0, [] { throw std::runtime_error("timer exploded"); });
  Add(1.0, "after");
  engine::LogCapture log;
  clock_.Advance(1.0);
  EXPECT_EQ(timers_.Poll(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "timer exploded"));
  EXPECT_EQ(fired_, std::vector<std::string>{"after"});
}

TEST_F(PolledTimers, ShutdownDropsPendingTimersForGood) {
  Add(1.0, "a");
  // Already due, but no Poll has run yet, so Shutdown drops it like the others.
  Add(0.0, "b");
  timers_.Shutdown();
  EXPECT_EQ(timers_.PendingCount(), 0u);
  clock_.Advance(5.0);
  EXPECT_EQ(timers_.Poll(), 0u);
  engine::LogCapture log;
  EXPECT_EQ(Add(0.0, "late"), OneShotTimers::kInvalidTimer);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "shut down"));
  timers_.Poll();
  EXPECT_TRUE(fired_.empty());
}

TEST(OneShotTimers, WithAPoolActionsRunOnItsWorkersInDueOrder) {
  engine::ThreadPool pool(2);
  FakeClock clock;
  OneShotTimers timers(clock, OneShotTimers::Drive::Polled, &pool);
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  // Scheduled out of order, so {1, 2, 3} can come only from the due times. With two workers,
  // actions that overlapped would also race on the unguarded vectors.
  for (int i : {3, 1, 2})
    timers.Schedule(i, [&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  clock.Advance(3.0);
  EXPECT_EQ(timers.Poll(), 3u);  // waits for each action, so the vectors are safe to read
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(OneShotTimers, BackgroundThreadFiresDueTimersAndShutdownStopsTheRest) {
  engine::ThreadPool pool(1);
  OneShotTimers timers(engine::SteadyClock::Shared(), OneShotTimers::Drive::Background, &pool);
  std::promise<std::thread::id> fired;
  timers.Schedule(0.0, [&] { fired.set_value(std::this_thread::get_id()); });
  std::atomic<bool> lateFired{false};
  // An hour away on a real clock, so it is still pending when Shutdown is called.
  timers.Schedule(3600.0, [&] { lateFired = true; });
  EXPECT_NE(fired.get_future().get(), std::this_thread::get_id());
  timers.Shutdown();
  EXPECT_EQ(timers.PendingCount(), 0u);
  EXPECT_FALSE(lateFired.load());
}

TEST(OneShotTimers, BackgroundThreadNoticesAFakeClockMovingOn) {
  FakeClock clock;
  OneShotTimers timers(clock, OneShotTimers::Drive::Background);
  std::promise<void> fired;
  timers.Schedule(60.0, [&] { fired.set_value(); });
  // The fake clock moves only here; a timer thread that missed the jump would leave the wait below
  // hanging.
  clock.Advance(60.0);
  fired.get_future().wait();
  // The promise is set inside the action, which may still be returning here, so a timer has to
  // leave the count before its action runs.
  EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST(OneShotTimers, ShutdownFromInsideAnActionDoesNotDeadlock) {
  FakeClock clock;
  auto timers = std::make_unique<OneShotTimers>(clock, OneShotTimers::Drive::Background);
  std::promise<void> done;
  std::atomic<bool> laterFired{false};
  timers->Schedule(0.0, [&] {
    // Runs on the timer thread itself, where joining that thread would mean waiting for itself.
    timers->Shutdown();
    done.set_value();
  });
  // Depending on timing, this is queued before the shutdown or refused after it; laterFired must
  // stay false either way.
  timers->Schedule(0.0, [&] { laterFired = true; });
  done.get_future().wait();
  timers.reset();
  EXPECT_FALSE(laterFired.load());
}

TEST(FakeClock, MovesOnlyForwardWhenAdvanced) {
  FakeClock clock(5.0);
  EXPECT_EQ(clock.Now(), 5.0);
  clock.Advance(1.5);
  engine::LogCapture log;
  // A negative step is ignored with a warning and leaves 5.0 + 1.5 = 6.5, whereas Set below may go
  // backwards.
  clock.Advance(-1.0);
  EXPECT_EQ(clock.Now(), 6.5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "FakeClock"));
  clock.Set(2.0);
  EXPECT_EQ(clock.Now(), 2.0);
  const double a = engine::SteadyClock::Shared().Now();
  // Not strictly greater, since two quick readings may be equal.
  EXPECT_GE(engine::SteadyClock::Shared().Now(), a);
}

}  // namespace
