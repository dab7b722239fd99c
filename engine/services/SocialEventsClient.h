#pragma once
// The game's view of the social network's app-event service: initialisation, app activation and app events.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

class SocialEventsClient {
 public:
  virtual ~SocialEventsClient() = default;

  // `onInitComplete` runs from Poll on the main thread once the client is ready; `onHideGame` when the
  // service covers the game (true when the game is shown again).
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool gameShown)> onHideGame = {}) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                           const Json& parameters = Json::object()) = 0;

  // Delivers results that are due; main thread only.
  virtual void Poll() {}
};

}  // namespace engine
