#pragma once
// The game's view of an ad-mediation service: initialisation, advert units by id, and their notifications.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/services/AdUnitEvents.h"

namespace engine {

// Requests may come from any thread (load retries run on timer threads); notifications are raised only
// from Poll, which the frame calls on the main thread.
class AdMediationClient {
 public:
  enum class BannerPosition { TopCenter, BottomCenter };

  virtual ~AdMediationClient() = default;

  Event<> initialized;
  AdUnitEvents rewarded;
  AdUnitEvents interstitial;
  AdUnitEvents banner;

  virtual void SetUserId(std::string_view userId) = 0;
  // The key is a secret: implementations never log or store it.
  virtual void Initialize(std::string_view sdkKey) = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
  virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {}) = 0;

  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
  virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {}) = 0;

  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
  virtual void LoadBanner(std::string_view adUnitId) = 0;

  virtual void ShowMediationDebugger() = 0;

  // Delivers the notifications that are due; main thread only.
  virtual void Poll() {}
};

}  // namespace engine
