#pragma once
// The social app-event client the game runs with here: its events go to the local analytics log.
#include <functional>
#include <memory>
#include <mutex>

#include "engine/services/AnalyticsLog.h"
#include "engine/services/SocialEventsClient.h"
#include "engine/tasks/Clock.h"

namespace engine {

class LocalSocialEventsClient final : public SocialEventsClient {
 public:
  struct Config {
    double initDelaySeconds = 0.5;  ///< s from Init to its completion
  };

  LocalSocialEventsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log);
  LocalSocialEventsClient(const Clock& clock, std::shared_ptr<AnalyticsLog> log, Config config);

  void Init(std::function<void()> onInitComplete, std::function<void(bool gameShown)> onHideGame = {}) override;
  bool IsInitialized() const override;
  void ActivateApp() override;
  // Dropped with a warning before initialisation, as the service would.
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                   const Json& parameters = Json::object()) override;
  void Poll() override;

 private:
  const Clock& clock_;
  std::shared_ptr<AnalyticsLog> log_;
  mutable std::mutex mutex_;
  Config config_;
  bool initRequested_ = false;
  bool initialized_ = false;
  double initDue_ = 0;
  std::function<void()> onInitComplete_;
};

}  // namespace engine
