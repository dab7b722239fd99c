/*
 * Checks and registers against the state shared with the source; a token without one reads as not
 * cancelled and ignores registrations. A callback is either stored for Cancel to run or, if
 * cancellation already happened, run before Register returns.
 */
#include "engine/tasks/CancellationToken.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

bool CancellationToken::IsCancellationRequested() const {
  return state_ != nullptr && state_->cancelled.load(std::memory_order_acquire);
}

CancellationToken::RegistrationId CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return 0;
  {
    std::lock_guard lock(state_->mutex);
    // Checked under the mutex that Cancel holds while it sets the flag and takes the list, so no
    // callback can slip between the two unrun.
    if (!state_->cancelled.load(std::memory_order_acquire)) {
      RegistrationId id = state_->nextId++;
      state_->callbacks.emplace_back(id, std::move(callback));
      return id;
    }
  }
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Error("Cancellation callback failed: {}", e.what());
  } catch (...) {
    Log::Error("Cancellation callback failed with an unknown exception");
  }
  return 0;
}

void CancellationToken::Unregister(RegistrationId id) const {
  if (!state_ || id == 0) return;
  std::lock_guard lock(state_->mutex);
  auto& cbs = state_->callbacks;
  cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [id](const auto& c) { return c.first == id; }), cbs.end());
}

}  // namespace engine
