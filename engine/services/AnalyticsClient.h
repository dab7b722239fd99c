#pragma once
// The game's view of the analytics service: a dependency check, a collection switch and named events.
#include <functional>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

class AnalyticsClient {
 public:
  // 0 means the service can run; every other value names why not.
  enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
  };
  static const char* StatusName(DependencyStatus status);

  virtual ~AnalyticsClient() = default;

  // The result arrives later, from Poll on the main thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(std::string_view name, const Json& parameters = Json::object()) = 0;

  // Delivers results that are due; main thread only.
  virtual void Poll() {}
};

}  // namespace engine
