#pragma once
// The analytics client the game runs with here: its events go to the local analytics log.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/services/AnalyticsClient.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/tasks/Clock.h"

namespace engine {

class LocalAnalyticsClient final : public AnalyticsClient {
 public:
  struct Config {
    double checkDelaySeconds = 0.3;  ///< s until the dependency result arrives
    DependencyStatus status = DependencyStatus::Available;
  };

  LocalAnalyticsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log);
  LocalAnalyticsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log, Config config);

  void SetDependencyStatus(DependencyStatus status);
  bool collectionEnabled() const;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  // Dropped while collection is off, as the service would.
  void LogEvent(std::string_view name, const Json& parameters = Json::object()) override;
  void Poll() override;

 private:
  struct PendingCheck {
    double due;
    std::function<void(DependencyStatus)> done;
  };

  const Clock& clock_;
  std::shared_ptr<AnalyticsLog> log_;
  mutable std::mutex mutex_;
  Config config_;
  bool collectionEnabled_ = false;
  std::vector<PendingCheck> checks_;
};

}  // namespace engine
