#pragma once
// The read side of a cancellation request: work checks it or registers a callback to stop early.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class CancellationSource;

class CancellationToken {
 public:
  using RegistrationId = std::uint64_t;

  // A token that is never cancelled.
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  bool CanBeCancelled() const { return state_ != nullptr; }

  // Runs `callback` once on the cancelling thread; at once on this thread if cancellation already
  // happened. Returns 0 when the callback will never run (a token without a source).
  RegistrationId Register(std::function<void()> callback) const;
  // After this returns the callback will not start (it may still be running if cancellation is under way).
  void Unregister(RegistrationId id) const;

 private:
  friend class CancellationSource;
  struct State {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    RegistrationId nextId = 1;
    std::vector<std::pair<RegistrationId, std::function<void()>>> callbacks;
  };
  explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace engine
