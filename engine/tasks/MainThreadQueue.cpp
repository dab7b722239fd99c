/*
 * Collects actions under a mutex and runs them in batches on whichever thread calls Drain.
 * Exceptions are caught per action, so one that throws does not stop those after it.
 */
#include "engine/tasks/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) {
    Log::Warning("Ignoring an empty action posted to the main thread");
    return;
  }
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("Main-thread action failed: {}", e.what());
    } catch (...) {
      Log::Error("Main-thread action failed with an unknown exception");
    }
  }
  return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void MainThreadQueue::Clear() {
  // Declared before the lock so it is destroyed after the mutex is released; otherwise a captured
  // object whose destructor calls Post would deadlock.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(pending_);
}

MainThreadQueue& MainThreadQueue::Shared() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace engine
