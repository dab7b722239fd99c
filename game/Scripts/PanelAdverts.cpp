// Hands the advert wrapper's requests to the framework's panels, which sit below this layer.
#include "city/UI/NAVO_UI_Adverts.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  NAVO_UI_Adverts::Install(
      [](NAVO_UI_Adverts::Reward reward, const std::string& placement) {
        if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get()) ads->PlayRewardAds(std::move(reward), placement);
      },
      [] {
        if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get()) ads->PlayInterstitialAds(nullptr);
      });
  return true;
}();

}  // namespace
