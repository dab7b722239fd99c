#pragma once
// The screens' door to the advert wrapper, which lives in the layer above the framework: that layer fills
// the two hooks when it starts. With no hook set no advert is ever ready, so nothing is shown or paid.
#include <functional>
#include <string>

class NAVO_Adverts {
 public:
  using RewardHook = std::function<void(std::function<void()> reward, const std::string& placement,
                                        std::function<void()> skipped)>;
  using InterstitialHook = std::function<void(std::function<void()> closed)>;
  using ReadyHook = std::function<bool()>;

  static RewardHook& rewardHook();
  static InterstitialHook& interstitialHook();
  static ReadyHook& rewardReadyHook();
  static ReadyHook& interstitialReadyHook();

  // `reward` runs only when the advert grants it, `skipped` (may be empty) when it closes without. False
  // when no rewarded advert was ready to show.
  static bool PlayRewardAds(std::function<void()> reward, const std::string& placement,
                            std::function<void()> skipped = nullptr);
  // `closed` (may be empty) runs when the interstitial is closed.
  static void PlayInterstitialAds(std::function<void()> closed = nullptr);
  static bool IsInterstitialReady();
  // An interstitial half the time (a uniform draw of 0.5 or more).
  static void MaybePlayInterstitial();
};
