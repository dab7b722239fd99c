#pragma once
// The panels' way to the advert wrapper, which lives in the layer above the framework: that layer hands in
// its two requests when it loads. Without it (the framework alone) no advert is ever shown, which is the
// same as no advert being ready: a reward never runs.
#include <functional>
#include <string>

class NAVO_UI_Adverts {
 public:
  using Reward = std::function<void()>;
  using RewardRequest = std::function<void(Reward reward, const std::string& placement)>;
  using InterstitialRequest = std::function<void()>;

  static void Install(RewardRequest rewarded, InterstitialRequest interstitial);
  // Shows a rewarded advert for `placement`; `reward` runs once, when the advert pays.
  static void PlayReward(Reward reward, const std::string& placement);
  // An interstitial with no callback.
  static void PlayInterstitial();
};
