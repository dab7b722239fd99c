/*
 * Keeps pending timers in a map ordered by due time and then id, with a second map from id to due
 * time so that Cancel can rebuild the key. Either the service thread or a caller of Poll takes due
 * entries out and passes them to Fire, which runs them directly or through the pool. One mutex
 * guards both maps, and it is released while an action runs directly or is waited for.
 */
#include "engine/tasks/OneShotTimers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tasks/ThreadPool.h"

namespace engine {
namespace {
// The service whose action is running on this thread, or null; Shutdown reads it to avoid waiting
// for its own caller.
thread_local const OneShotTimers* tFiringService = nullptr;
// Bounds one sleep so an unreachable due time (or a clock that is not real time) cannot overflow the wait.
constexpr double kMaxSleepSeconds = 1.0;
}  // namespace

OneShotTimers::OneShotTimers(const Clock& clock, Drive drive, ThreadPool* pool) : clock_(clock), pool_(pool) {
  if (drive == Drive::Background) thread_ = std::thread([this] { ThreadLoop(); });
}

OneShotTimers::~OneShotTimers() {
  Shutdown();
  if (thread_.joinable()) thread_.detach();
}

OneShotTimers::TimerId OneShotTimers::Schedule(double delaySeconds, std::function<void()> action) {
  if (!action) {
    Log::Warning("Ignoring a timer without an action");
    return kInvalidTimer;
  }
  if (std::isnan(delaySeconds)) {
    Log::Warning("Timer delay is not a number; firing it at the next chance");
    delaySeconds = 0;
  }
  // At clock time 10, a delay of 1.5 is due at 11.5 and a delay of -3 is due at 10.
  const double due = clock_.Now() + std::max(0.0, delaySeconds);
  std::lock_guard lock(mutex_);
  if (stopping_) {
    Log::Warning("Timer service is shut down; timer not scheduled");
    return kInvalidTimer;
  }
  const TimerId id = nextId_++;
  pending_.emplace(Key{due, id}, std::move(action));
  dueById_.emplace(id, due);
  wake_.notify_all();
  return id;
}

bool OneShotTimers::Cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  auto it = dueById_.find(id);
  if (it == dueById_.end()) return false;
  pending_.erase(Key{it->second, id});
  dueById_.erase(it);
  return true;
}

std::size_t OneShotTimers::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void OneShotTimers::Invoke(const std::function<void()>& action) {
  // Restored afterwards because an action may poll another service on this same thread, which
  // nests one Invoke inside another.
  const OneShotTimers* outer = tFiringService;
  tFiringService = this;
  try {
    action();
  } catch (const std::exception& e) {
    Log::Error("Timer action failed: {}", e.what());
  } catch (...) {
    Log::Error("Timer action failed with an unknown exception");
  }
  tFiringService = outer;
}

void OneShotTimers::Fire(std::unique_lock<std::mutex>& lock, std::function<void()> action, bool waitForPool) {
  if (pool_ != nullptr) {
    Task task = pool_->Run([this, action = std::move(action)](CancellationToken) { Invoke(action); });
    // Finished handles are pruned at each dispatch so the list does not grow with every timer
    // fired; the rest stay for Shutdown to wait on.
    std::erase_if(dispatched_, [](const Task& t) { return t.IsCompleted(); });
    dispatched_.push_back(task);
    if (waitForPool) {
      lock.unlock();
      task.Wait();
      lock.lock();
    }
    return;
  }
  ++running_;
  lock.unlock();
  Invoke(action);
  lock.lock();
  --running_;
  idle_.notify_all();
}

std::size_t OneShotTimers::Poll() {
  std::unique_lock lock(mutex_);
  const double now = clock_.Now();
  // Ids only grow, so this marks the timers that existed at the start. If nextId_ is 5, ids 1 to 4
  // may fire, and a zero-delay timer added by one of them gets 5 and is passed over.
  const TimerId limit = nextId_;
  std::size_t fired = 0;
  while (!stopping_) {
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) { return entry.first.second < limit; });
    if (it == pending_.end() || it->first.first > now) break;
    // The entry leaves both maps before Fire releases the lock, so Cancel then returns false and
    // the iterator is not used once other threads can change the map.
    std::function<void()> action = std::move(it->second);
    dueById_.erase(it->first.second);
    pending_.erase(it);
    Fire(lock, std::move(action), /*waitForPool=*/true);
    ++fired;
  }
  return fired;
}

void OneShotTimers::ThreadLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = pending_.begin();
    const double wait = first->first.first - clock_.Now();
    // A timer due in 2.5 seconds sleeps at most 1 second before the loop looks at the front entry
    // again, which also picks up an earlier timer or a cancellation.
    if (wait > 0) {
      wake_.wait_for(lock, std::chrono::duration<double>(std::min(wait, kMaxSleepSeconds)));
      continue;
    }
    std::function<void()> action = std::move(first->second);
    dueById_.erase(first->first.second);
    pending_.erase(first);
    Fire(lock, std::move(action), /*waitForPool=*/false);
  }
}

void OneShotTimers::Shutdown() {
  std::vector<Task> dispatched;
  // Outlives the locked block so that the dropped actions, and whatever they captured, are
  // destroyed without the mutex held.
  std::map<Key, std::function<void()>> dropped;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    dropped.swap(pending_);
    dueById_.clear();
    dispatched.swap(dispatched_);
  }
  wake_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();

  // An action that shuts its own service down cannot wait for itself.
  if (tFiringService == this) return;
  for (const Task& t : dispatched) t.Wait();
  std::unique_lock lock(mutex_);
  // Covers actions run without a pool, which have no Task to wait on and are counted in running_
  // instead.
  idle_.wait(lock, [&] { return running_ == 0; });
}

}  // namespace engine
