#pragma once
// The attribution client the game runs with here: events and revenue go to the local analytics log.
#include <memory>

#include "engine/services/AnalyticsLog.h"
#include "engine/services/AttributionClient.h"

namespace engine {

class LocalAttributionClient final : public AttributionClient {
 public:
  explicit LocalAttributionClient(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

  void TrackEvent(std::string_view name, const Json& parameters = Json::object()) override;
  // Revenue that is not a positive finite amount is refused with a warning.
  void TrackAdRevenue(const AdRevenue& revenue) override;

 private:
  std::shared_ptr<AnalyticsLog> log_;
};

}  // namespace engine
