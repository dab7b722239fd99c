#pragma once
// The owner's side of a cancellation request: hands out tokens and cancels them all at once.
#include <memory>

#include "engine/tasks/CancellationToken.h"

namespace engine {

// Copies share one request.
class CancellationSource {
 public:
  CancellationSource();

  CancellationToken Token() const { return CancellationToken(state_); }
  // Idempotent; registered callbacks run once, on this thread, in registration order.
  void Cancel();
  bool IsCancellationRequested() const { return state_->cancelled.load(std::memory_order_acquire); }

 private:
  std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace engine
