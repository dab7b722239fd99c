#pragma once
// A handle on work given to the thread pool: whether it finished, how, and a way to wait for it.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Task {
 public:
  enum class Status { Pending, Running, Succeeded, Faulted, Canceled };

  // An empty handle reads as a finished, cancelled task.
  Task() = default;

  Status GetStatus() const;
  // True once the task succeeded, failed or was cancelled before it ran.
  bool IsCompleted() const;
  bool IsFaulted() const { return GetStatus() == Status::Faulted; }
  bool IsCanceled() const { return GetStatus() == Status::Canceled; }
  // The exception's message of a faulted task.
  std::string Error() const;
  // Waiting on a pool thread for work queued behind it on the same pool can deadlock.
  void Wait() const;
  bool WaitFor(double seconds) const;

 private:
  friend class ThreadPool;
  struct State {
    mutable std::mutex mutex;
    std::condition_variable done;
    Status status = Status::Pending;
    std::string error;
  };
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static void Finish(State& state, Status status, std::string error = {});

  std::shared_ptr<State> state_;
};

}  // namespace engine
