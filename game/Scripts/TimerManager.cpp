/*
 * Schedules one-shot actions on a timer service and keeps the names of unfinished runs in one
 * process-wide state behind a mutex. RunTimeOnce records a name together with a run number; when
 * the timer fires, RunAndRelease calls the action without the lock and then frees the name.
 * UseTimers and Shutdown change the service behind the same state.
 */
#include "game/Scripts/TimerManager.h"

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tasks/OneShotTimers.h"
#include "engine/tasks/SteadyClock.h"
#include "engine/tasks/ThreadPool.h"

namespace {

struct TimerState {
  std::mutex mutex;
  // Pending and running named runs; the value tells this run from a later one under the same name.
  std::map<std::string, std::uint64_t, std::less<>> timers;
  std::uint64_t nextRun = 1;
  // Borrowed: either the caller's service from UseTimers or defaultService, which is created on
  // first need and then kept.
  engine::OneShotTimers* service = nullptr;
  std::unique_ptr<engine::OneShotTimers> defaultService;
  bool shutDown = false;
};

TimerState& State() {
  static TimerState state;
  return state;
}

// Called with the lock held.
engine::OneShotTimers* ServiceLocked(TimerState& s) {
  if (s.shutDown) return nullptr;
  if (!s.service) {
    if (!s.defaultService)
      s.defaultService = std::make_unique<engine::OneShotTimers>(
          engine::SteadyClock::Shared(), engine::OneShotTimers::Drive::Background, &engine::ThreadPool::Shared());
    s.service = s.defaultService.get();
  }
  return s.service;
}

// Whole milliseconds, truncated; out-of-range delays are brought into range rather than dropped.
int DelayMilliseconds(float delaySeconds) {
  double ms = std::trunc(static_cast<double>(delaySeconds) * 1000.0);
  // NaN has to be caught before the int cast, which is undefined for it. A tiny negative such as
  // -0.0005 s truncates to zero and passes without a warning.
  if (std::isnan(ms) || ms < 0) {
    engine::Log::Warning("TimerManager: delay {} s is not valid; the action runs at once", delaySeconds);
    return 0;
  }
  if (ms > static_cast<double>(INT_MAX)) {
    engine::Log::Warning("TimerManager: delay {} s is too long; capped at {} ms", delaySeconds, INT_MAX);
    return INT_MAX;
  }
  return static_cast<int>(ms);
}

// Exceptions stop here, so a failing action still frees its name.
void RunAndRelease(const std::function<void()>& action, const std::string& timerKey, std::uint64_t run) {
  try {
    action();
  } catch (const std::exception& e) {
    engine::Log::Error("TimerManager: timer action {} failed: {}", timerKey.empty() ? "(unnamed)" : timerKey, e.what());
  } catch (...) {
    engine::Log::Error("TimerManager: timer action {} failed with an unknown error",
                       timerKey.empty() ? "(unnamed)" : timerKey);
  }
  if (timerKey.empty()) return;
  TimerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.timers.find(timerKey);
  // UseTimers may have cleared the names while run 7 was under way and run 8 taken the same one;
  // run 7 must then leave the entry alone.
  if (it != s.timers.end() && it->second == run) s.timers.erase(it);
}

}  // namespace

void TimerManager::RunTimeOnce(float delaySeconds, std::function<void()> action, const std::string& timerKey) {
  if (!action) throw std::invalid_argument("Action cannot be null. (Parameter 'action')");
  TimerState& s = State();
  // Held until the name is stored: a zero-delay action may finish on another thread first, and its
  // release then waits here instead of missing the entry.
  std::lock_guard lock(s.mutex);
  if (!timerKey.empty() && s.timers.count(timerKey)) return;
  engine::OneShotTimers* service = ServiceLocked(s);
  if (!service) {
    engine::Log::Warning("TimerManager: shut down; timer {} is not scheduled",
                         timerKey.empty() ? "(unnamed)" : timerKey);
    return;
  }
  int ms = DelayMilliseconds(delaySeconds);
  std::uint64_t run = s.nextRun++;
  // The service keeps every run, named or not, until it fires.
  auto id = service->Schedule(ms / 1000.0,
                              [action = std::move(action), timerKey, run] { RunAndRelease(action, timerKey, run); });
  if (id == engine::OneShotTimers::kInvalidTimer) {
    engine::Log::Warning("TimerManager: the timer service refused timer {}", timerKey.empty() ? "(unnamed)" : timerKey);
    return;
  }
  if (!timerKey.empty()) s.timers.emplace(timerKey, run);
}

void TimerManager::UseTimers(engine::OneShotTimers* timers) {
  TimerState& s = State();
  std::lock_guard lock(s.mutex);
  s.service = timers;
  s.timers.clear();
  s.shutDown = false;
}

void TimerManager::Shutdown() {
  TimerState& s = State();
  engine::OneShotTimers* service;
  {
    std::lock_guard lock(s.mutex);
    service = s.service;
    // Set before the service stops, so no new request can slip in while the lock is free.
    s.shutDown = true;
  }
  // Outside the lock: actions under way take it to release their names.
  if (service) service->Shutdown();
  std::lock_guard lock(s.mutex);
  // Dropped runs never reach RunAndRelease, so their names are cleared here.
  s.timers.clear();
}
