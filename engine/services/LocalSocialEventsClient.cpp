/*
 * Writes social app events to the shared log once initialisation has completed. Init only sets a
 * due time; a later Poll marks the client initialised and calls the handler, and events logged
 * before that are dropped with a warning.
 */
#include "engine/services/LocalSocialEventsClient.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

LocalSocialEventsClient::LocalSocialEventsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log)
    : LocalSocialEventsClient(clock, std::move(log), Config{}) {}

LocalSocialEventsClient::LocalSocialEventsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log, Config config)
    : clock_(clock), log_(std::move(log)), config_(config) {}

void LocalSocialEventsClient::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/) {
  // Nothing covers the game here, so the hide handler is never called.
  std::lock_guard lock(mutex_);
  // Replaces a handler that has not been called yet, so after two quick calls only the second one
  // is notified.
  onInitComplete_ = std::move(onInitComplete);
  // A second Init only reports completion again, at the next Poll.
  initDue_ = clock_.Now() + (initialized_ ? 0.0 : config_.initDelaySeconds);
  initRequested_ = true;
}

bool LocalSocialEventsClient::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void LocalSocialEventsClient::ActivateApp() {
  // IsInitialized takes and releases the mutex itself, so it must not be called with the mutex
  // held.
  if (!IsInitialized()) {
    Log::Warning("Social events client: ActivateApp before initialisation is ignored");
    return;
  }
  Json record = Json::object();
  record["service"] = "social";
  record["activateApp"] = true;
  if (log_) log_->Append(std::move(record));
}

void LocalSocialEventsClient::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                          const Json& parameters) {
  if (!IsInitialized()) {
    Log::Warning("Social events client: event {} before initialisation is dropped", name);
    return;
  }
  if (name.empty()) {
    Log::Warning("Social app event without a name is not logged");
    return;
  }
  Json record = Json::object();
  record["service"] = "social";
  record["event"] = std::string(name);
  // The key is left out when there is no value; NaN and infinity have no JSON number form.
  if (valueToSum && std::isfinite(*valueToSum)) record["valueToSum"] = *valueToSum;
  record["params"] = parameters.is_object() ? parameters : Json::object();
  if (log_) log_->Append(std::move(record));
}

void LocalSocialEventsClient::Poll() {
  std::function<void()> done;
  {
    std::lock_guard lock(mutex_);
    // The request flag stays set after completion, so later Polls also pass this test; the emptied
    // handler is what keeps the notification to one per Init.
    if (!initRequested_ || clock_.Now() < initDue_) return;
    initialized_ = true;
    done = std::move(onInitComplete_);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
    onInitComplete_ = nullptr;
  }
  // Called without the mutex, so the handler can log events or call Init again.
  if (done) done();
}

}  // namespace engine
