/*
 * Turns a cancellation request into a single run of the callbacks that tokens registered in the
 * shared state, logging what they throw so the rest still run.
 */
#include "engine/tasks/CancellationSource.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

CancellationSource::CancellationSource() : state_(std::make_shared<CancellationToken::State>()) {}

void CancellationSource::Cancel() {
  std::vector<std::pair<CancellationToken::RegistrationId, std::function<void()>>> callbacks;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
    // Taken out under the lock but run after it is released, so a callback may call Register or
    // Unregister without deadlocking.
    callbacks.swap(state_->callbacks);
  }
  for (auto& [id, cb] : callbacks) {
    try {
      cb();
    } catch (const std::exception& e) {
      Log::Error("Cancellation callback failed: {}", e.what());
    } catch (...) {
      Log::Error("Cancellation callback failed with an unknown exception");
    }
  }
}

}  // namespace engine
