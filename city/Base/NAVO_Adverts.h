#pragma once
// The menu's door to the advert wrapper, which lives in the layer above the framework and plugs itself in
// here. With nothing plugged in (tests of the framework alone) no advert is ever ready, so nothing happens.
#include <functional>
#include <string>

class NAVO_Adverts {
 public:
  class Service {
   public:
    virtual ~Service() = default;
    // `onReward` runs once, on the main thread, when the advert pays; nothing at all when none is ready.
    virtual void PlayRewardAds(std::function<void()> onReward, const std::string& placement) = 0;
    virtual void PlayInterstitialAds(std::function<void()> onClosed) = 0;
    virtual bool IsInterstitialReady() const = 0;
  };

  // nullptr unplugs; the service must outlive its use.
  static void SetService(Service* service);
  static Service* GetService();

  static void PlayRewardAds(std::function<void()> onReward, const std::string& placement);
  static void PlayInterstitialAds(std::function<void()> onClosed);
  static bool IsInterstitialReady();
};
