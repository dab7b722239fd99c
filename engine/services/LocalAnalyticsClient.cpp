/*
 * Writes analytics events to the shared log and answers dependency checks after a set delay.
 * Collection starts switched off, so events are dropped until SetAnalyticsCollectionEnabled turns
 * it on. Checks wait in a list until Poll finds them due.
 */
#include "engine/services/LocalAnalyticsClient.h"

#include "engine/core/Log.h"

namespace engine {

LocalAnalyticsClient::LocalAnalyticsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log)
    : LocalAnalyticsClient(clock, std::move(log), Config{}) {}

LocalAnalyticsClient::LocalAnalyticsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log, Config config)
    : clock_(clock), log_(std::move(log)), config_(config) {}

void LocalAnalyticsClient::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  config_.status = status;
}

bool LocalAnalyticsClient::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collectionEnabled_;
}

void LocalAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (!done) return;
  std::lock_guard lock(mutex_);
  checks_.push_back({clock_.Now() + config_.checkDelaySeconds, std::move(done)});
}

void LocalAnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collectionEnabled_ = enabled;
}

void LocalAnalyticsClient::LogEvent(std::string_view name, const Json& parameters) {
  {
    // Held only to read the switch; the log has its own mutex, so file writing does not hold up
    // other callers.
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
  }
  if (name.empty()) {
    Log::Warning("Analytics event without a name is not logged");
    return;
  }
  Json record = Json::object();
  record["service"] = "analytics";
  record["event"] = std::string(name);
  // Parameters of another kind become an empty object, so "params" is an object in every record.
  record["params"] = parameters.is_object() ? parameters : Json::object();
  if (log_) log_->Append(std::move(record));
}

void LocalAnalyticsClient::Poll() {
  std::vector<std::function<void(DependencyStatus)>> ready;
  DependencyStatus status;
  {
    std::lock_guard lock(mutex_);
    double now = clock_.Now();
    // Read at delivery, so SetDependencyStatus also changes the answer to checks already waiting.
    status = config_.status;
    for (auto it = checks_.begin(); it != checks_.end();) {
      if (now >= it->due) {
        ready.push_back(std::move(it->done));
        // Erasing yields the next element, and results keep the order of their requests.
        it = checks_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Run without the mutex, so a callback may switch collection on or ask for another check.
  for (auto& done : ready) done(status);
}

}  // namespace engine
