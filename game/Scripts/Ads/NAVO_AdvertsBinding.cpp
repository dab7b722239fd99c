// Hands the framework's screens the advert wrapper of this layer (the framework cannot name it).
#include "city/UI/NAVO_Adverts.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"

namespace {

// kBound exists only so that this lambda runs during static initialisation and fills the hooks.
// Each hook reads Instance again on every call, so it follows the wrapper being created or
// destroyed later.
const bool kBound = [] {
  NAVO_Adverts::rewardHook() = [](std::function<void()> reward, const std::string& placement,
                                   std::function<void()> skipped) {
    // With no wrapper, neither reward nor skipped is called.
    if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get())
      ads->PlayRewardAds(std::move(reward), placement, std::move(skipped));
  };
  NAVO_Adverts::rewardReadyHook() = [] {
    MaxAdsUtil* ads = MaxAdsUtil::Instance.get();
    return ads && ads->IsRewardReady();
  };
  NAVO_Adverts::interstitialReadyHook() = [] {
    MaxAdsUtil* ads = MaxAdsUtil::Instance.get();
    return ads && ads->IsInterstitialReady();
  };
  NAVO_Adverts::interstitialHook() = [](std::function<void()> closed) {
    if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get()) ads->PlayInterstitialAds(std::move(closed));
  };
  return true;
}();

}  // namespace
