#pragma once
// The notifications one advert format delivers, each with the unit id; raised on the main thread.
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdError.h"
#include "engine/services/AdInfo.h"

namespace engine {

struct AdUnitEvents {
  Event<const std::string&, const AdInfo&> loaded;
  Event<const std::string&, const AdError&> loadFailed;
  Event<const std::string&, const AdInfo&> displayed;
  Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
  Event<const std::string&, const AdInfo&> clicked;
  Event<const std::string&, const AdInfo&> hidden;
  Event<const std::string&, const AdInfo&> rewardReceived;  ///< rewarded units only
  Event<const std::string&, const AdInfo&> revenuePaid;

  // Drops every handler a component registered with Add(target, method).
  void RemoveTarget(const void* target) {
    loaded.RemoveTarget(target);
    loadFailed.RemoveTarget(target);
    displayed.RemoveTarget(target);
    displayFailed.RemoveTarget(target);
    clicked.RemoveTarget(target);
    hidden.RemoveTarget(target);
    rewardReceived.RemoveTarget(target);
    revenuePaid.RemoveTarget(target);
  }
};

}  // namespace engine
