/*
 * Reads and waits on the state that a handle shares with the pool. Status and error are written
 * together under one mutex before waiters are woken, so whoever sees Faulted also finds its
 * message. A handle without state returns from every wait at once.
 */
#include "engine/tasks/Task.h"

#include <chrono>

namespace engine {
namespace {
bool Finished(Task::Status s) { return s != Task::Status::Pending && s != Task::Status::Running; }
}  // namespace

Task::Status Task::GetStatus() const {
  if (!state_) return Status::Canceled;
  std::lock_guard lock(state_->mutex);
  return state_->status;
}

bool Task::IsCompleted() const { return Finished(GetStatus()); }

std::string Task::Error() const {
  if (!state_) return {};
  std::lock_guard lock(state_->mutex);
  return state_->error;
}

void Task::Wait() const {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  // The predicate is tested before sleeping, so waiting on an already finished task returns
  // immediately, and spurious wakeups are ignored.
  state_->done.wait(lock, [&] { return Finished(state_->status); });
}

bool Task::WaitFor(double seconds) const {
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  // Zero, negative and NaN timeouts all become 0, which turns the call into a check that does not
  // sleep.
  const auto timeout = std::chrono::duration<double>(seconds > 0 ? seconds : 0);
  return state_->done.wait_for(lock, timeout, [&] { return Finished(state_->status); });
}

void Task::Finish(State& state, Status status, std::string error) {
  {
    std::lock_guard lock(state.mutex);
    state.status = status;
    state.error = std::move(error);
  }
  state.done.notify_all();
}

}  // namespace engine
