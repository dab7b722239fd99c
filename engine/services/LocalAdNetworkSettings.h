#pragma once
// Settings record of the local ad-mediation client: how long adverts take and whether they fill.
#include <string>

#include "engine/core/Assets.h"
#include "engine/services/LocalAdMediationClient.h"

namespace engine {

class LocalAdNetworkSettings : public Asset {
 public:
  CD_TYPE(LocalAdNetworkSettings, Asset)
  using LoadOutcome = LocalAdMediationClient::LoadOutcome;

  double initDelaySeconds = 0.5;       ///< s from initialisation to the initialised notification
  double loadDelaySeconds = 2.0;       ///< s from a load request to its result
  double showSeconds = 5.0;            ///< s an advert stays on screen
  double rewardedRevenue = 0.012;      ///< US dollars per impression
  double interstitialRevenue = 0.004;  ///< US dollars per impression
  double bannerRevenue = 0.0004;       ///< US dollars per impression
  std::string networkName = "LocalNetwork";
  LoadOutcome rewardedOutcome = LoadOutcome::Fill;
  LoadOutcome interstitialOutcome = LoadOutcome::Fill;
  LoadOutcome bannerOutcome = LoadOutcome::Fill;
  bool failDisplay = false;
  CD_FIELDS(initDelaySeconds, loadDelaySeconds, showSeconds, rewardedRevenue, interstitialRevenue, bannerRevenue,
            networkName, rewardedOutcome, interstitialOutcome, bannerOutcome, failDisplay)

  // Negative or non-finite times and revenues fall back to the defaults with a warning.
  LocalAdMediationClient::Config ToConfig() const;
};

}  // namespace engine

CD_ENUM_NAMES(engine::LocalAdMediationClient::LoadOutcome, "Fill", "NoFill", "Fail")
