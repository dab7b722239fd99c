#pragma once
// The ad-mediation client the game runs with here: adverts load after a delay, play as a full-screen panel for a
// few seconds that the player can close, then pay their reward and revenue.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdMediationClient.h"
#include "engine/tasks/Clock.h"

namespace engine {

class LocalAdMediationClient final : public AdMediationClient {
 public:
  enum class LoadOutcome { Fill, NoFill, Fail };

  struct Config {
    double initDelaySeconds = 0.5;       ///< s from Initialize to the initialised notification
    double loadDelaySeconds = 2.0;       ///< s from a load request to its result
    double showSeconds = 5.0;            ///< s an advert plays before it closes by itself (and a rewarded one pays)
    double rewardedRevenue = 0.012;      ///< US dollars per impression
    double interstitialRevenue = 0.004;  ///< US dollars per impression
    double bannerRevenue = 0.0004;       ///< US dollars per impression
    std::string networkName = "LocalNetwork";
    LoadOutcome rewardedOutcome = LoadOutcome::Fill;
    LoadOutcome interstitialOutcome = LoadOutcome::Fill;
    LoadOutcome bannerOutcome = LoadOutcome::Fill;
    bool failDisplay = false;  ///< every show fails to reach the screen
  };

  // Opens (true) or closes (false) the full-screen panel of an advert; called from Poll on the main thread,
  // outside the client's lock, so it may call back into the client.
  using PanelHook = std::function<void(bool open, const AdInfo& advert)>;

  explicit LocalAdMediationClient(const Clock& clock);
  LocalAdMediationClient(const Clock& clock, Config config);

  // Behaviour of later requests.
  void SetLoadOutcome(AdInfo::Format format, LoadOutcome outcome);
  void SetFailDisplay(bool fail);
  Config config() const;
  std::string userId() const;
  void SetPanelHook(PanelHook hook);

  // The player in front of the panel.
  bool IsShowing() const;
  std::optional<AdInfo> ShowingAd() const;
  double ShowingSecondsLeft() const;
  void ClickShowing();
  // Closes the advert before its end: a rewarded advert closed early pays no reward.
  void CloseShowing();

  void SetUserId(std::string_view userId) override;
  void Initialize(std::string_view sdkKey) override;
  bool IsInitialized() const override;
  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) const override;
  void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {}) override;
  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) const override;
  void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {}) override;
  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
  void LoadBanner(std::string_view adUnitId) override;
  void ShowMediationDebugger() override;
  void Poll() override;

 private:
  enum class UnitState { NotLoaded, Loading, Ready, Showing };
  struct Unit {
    AdInfo::Format format = AdInfo::Format::Interstitial;
    UnitState state = UnitState::NotLoaded;
    double due = 0;  // when a pending load completes
    BannerPosition position = BannerPosition::BottomCenter;
    Color background;
  };
  struct Showing {
    AdInfo info;
    double endTime = 0;
  };

  AdUnitEvents& EventsOf(AdInfo::Format format);
  AdInfo InfoLocked(std::string_view adUnitId, AdInfo::Format format, std::string_view placement) const;
  LoadOutcome OutcomeLocked(AdInfo::Format format) const;
  void LoadLocked(std::string_view adUnitId, AdInfo::Format format);
  bool IsReady(std::string_view adUnitId, AdInfo::Format format) const;
  void Show(std::string_view adUnitId, AdInfo::Format format, std::string_view placement);
  void FinishShowingLocked(bool watchedToEnd);

  const Clock& clock_;
  mutable std::mutex mutex_;
  Config config_;
  PanelHook panelHook_;
  std::map<std::string, Unit, std::less<>> units_;
  std::optional<Showing> showing_;
  std::vector<std::function<void()>> pending_;  // notifications for the next Poll, in order
  std::string userId_;
  bool initRequested_ = false;
  bool initialized_ = false;
  double initDue_ = 0;
};

}  // namespace engine
