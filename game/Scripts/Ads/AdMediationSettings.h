#pragma once
// Settings record of the advert wrapper: the mediation SDK key and the advert unit ids.
#include <string>

#include "engine/core/Assets.h"

class AdMediationSettings : public engine::Asset {
 public:
  CD_TYPE(AdMediationSettings, engine::Asset)

  std::string sdkKey;              ///< secret: never logged
  std::string rewardedUnitId;      ///< empty switches rewarded adverts off
  std::string interstitialUnitId;  ///< empty switches interstitials off
  std::string bannerUnitId;
  CD_FIELDS(sdkKey, rewardedUnitId, interstitialUnitId, bannerUnitId)
};
