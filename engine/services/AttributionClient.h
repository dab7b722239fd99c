#pragma once
// The game's view of the attribution service: named events and advert revenue.
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "engine/services/AdRevenue.h"

namespace engine {

// Thread-safe.
class AttributionClient {
 public:
  virtual ~AttributionClient() = default;
  virtual void TrackEvent(std::string_view name, const Json& parameters = Json::object()) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace engine
