#pragma once
// The game's only door to the ad-mediation service: keeps one rewarded and one interstitial advert loaded,
// retries failed loads, shows adverts on request, counts watched adverts and reports revenue.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdError.h"
#include "engine/services/AdInfo.h"

namespace engine {
class AdMediationClient;
}

class MaxAdsUtil : public engine::Component {
 public:
  CD_COMPONENT(MaxAdsUtil, engine::Component)
  MaxAdsUtil() { SetReceivesUpdates(false); }

  static constexpr const char* RewardAdCountKey = "Ads_RewardCount";
  static constexpr const char* InterstitialAdCountKey = "Ads_InsCount";
  // The name the attribution service knows the mediation network by.
  static constexpr const char* kRevenueSource = "ad_mediation";

  // From the AdMediationSettings record at creation; never written to scenes.
  std::string maxKey;
  std::string IdReward;
  std::string IdInterstitial;
  std::string IdBannar;

  // The first wrapper; empty until one is created and after it is destroyed.
  static engine::Ref<MaxAdsUtil> Instance;

  std::string SceneId;  ///< placement of the rewarded advert being shown
  int rewardAdWatchCount = 0;
  int interstitialAdWatchCount = 0;
  int retryAttemptReward = 0;
  std::function<void()> onPlayReward;
  std::function<void()> onRewardSkipped;
  int retryAttemptInterstitial = 0;
  std::function<void()> onPlayInterstitial;
  bool isBannarReady = false;

  // Shows the rewarded advert for placement `sceneid`; `callBack` runs once when it pays its reward. Nothing
  // at all happens when no rewarded advert is ready.
  void PlayRewardAds(std::function<void()> callBack, const std::string& sceneid);
  // As above; `skipped` runs instead when the advert closes or fails without granting its reward.
  void PlayRewardAds(std::function<void()> callBack, const std::string& sceneid, std::function<void()> skipped);
  // Shows the interstitial; `callBack` (may be empty) runs when it is closed. Nothing happens when none is ready.
  void PlayInterstitialAds(std::function<void()> callBack);
  bool IsRewardReady() const;
  bool IsInterstitialReady() const;
  void LoadRewardedAd();
  void LoadInterstitial();
  void InitializeBannerAds();
  void ShowDebugView();
  // An interstitial with no callback, for callers below this layer that reach the wrapper by method name.
  void PlayInterstitial() { PlayInterstitialAds(nullptr); }

  CD_METHODS(LoadRewardedAd, LoadInterstitial, InitializeBannerAds, ShowDebugView, PlayInterstitial)
  void ReportAdWatchCount(int& count, const std::string& key, const std::string& eventPrefix);

  // Seconds to wait after the n-th consecutive load failure: 2, 4, ... 62, then 64.
  static int RetryDelaySeconds(int attempt);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Init();
  void OnSdkInitialized();
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void ReportRevenue(const engine::AdInfo& info, const std::string& label);
  static void LogToBothServices(const std::string& eventName);

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& error,
                                        const engine::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& error,
                                            const engine::AdInfo& info);
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error);

  std::shared_ptr<engine::AdMediationClient> client_;  // set once initialisation was asked for
  bool sdkInitialized_ = false;
  bool bannerHandlers_ = false;
};
