#pragma once
// Runs actions once after a delay measured on an injectable clock, off the main thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/tasks/Clock.h"
#include "engine/tasks/Task.h"

namespace engine {

class ThreadPool;

// Actions must not touch scene objects directly: they run on a pool or service thread and hand such work to
// the MainThreadQueue. Timers due at the same time fire in the order they were scheduled.
class OneShotTimers {
 public:
  using TimerId = std::uint64_t;
  static constexpr TimerId kInvalidTimer = 0;

  enum class Drive {
    Background,  // a service thread sleeps until the next due time (for real clocks)
    Polled,      // nothing fires until Poll() (for a FakeClock in tests)
  };

  // `clock` and `pool` must outlive the service. With a pool, actions run on its workers; without one they
  // run on the service thread (Background) or on the thread calling Poll (Polled).
  explicit OneShotTimers(const Clock& clock, Drive drive = Drive::Background, ThreadPool* pool = nullptr);
  ~OneShotTimers();
  OneShotTimers(const OneShotTimers&) = delete;
  OneShotTimers& operator=(const OneShotTimers&) = delete;

  // Negative or NaN delays fire at the next chance. Returns kInvalidTimer after Shutdown or for an empty action.
  TimerId Schedule(double delaySeconds, std::function<void()> action);
  // True when the timer was still pending; an action already started is not stopped.
  bool Cancel(TimerId id);
  std::size_t PendingCount() const;

  // Fires, in due order, the timers due now that were scheduled before the call (timers scheduled by those
  // actions wait for the next poll). With a pool it waits for each action before the next. Returns the count.
  std::size_t Poll();

  // Drops pending timers (they never fire), stops the service thread and waits for actions under way.
  void Shutdown();

 private:
  using Key = std::pair<double, TimerId>;

  void ThreadLoop();
  // Called with the lock held; releases it while the action runs and takes it again.
  void Fire(std::unique_lock<std::mutex>& lock, std::function<void()> action, bool waitForPool);
  void Invoke(const std::function<void()>& action);

  const Clock& clock_;
  ThreadPool* pool_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<Key, std::function<void()>> pending_;
  std::unordered_map<TimerId, double> dueById_;
  std::vector<Task> dispatched_;
  int running_ = 0;
  TimerId nextId_ = 1;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
