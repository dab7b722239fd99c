// Plugs the advert wrapper into the framework's advert door, so the menu's offers reach it.
#include "city/Base/NAVO_Adverts.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"

namespace {

class MaxAdsService final : public NAVO_Adverts::Service {
 public:
  void PlayRewardAds(std::function<void()> onReward, const std::string& placement) override {
    if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get()) ads->PlayRewardAds(std::move(onReward), placement);
  }
  void PlayInterstitialAds(std::function<void()> onClosed) override {
    if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get()) ads->PlayInterstitialAds(std::move(onClosed));
  }
  bool IsInterstitialReady() const override {
    MaxAdsUtil* ads = MaxAdsUtil::Instance.get();
    return ads && ads->IsInterstitialReady();
  }
};

MaxAdsService g_service;
const bool g_plugged = (NAVO_Adverts::SetService(&g_service), true);

}  // namespace
