/*
 * Plays the part of an advert network with timers instead of requests. Calls change state under
 * the mutex and queue their notifications; Poll advances whatever has come due and then runs the
 * queue with the mutex released. A shown unit goes from NotLoaded through Loading, Ready and
 * Showing back to NotLoaded, so every show needs a load of its own. Loads are refused until a Poll
 * has completed the initialisation, and one advert at most is on screen across all units.
 */
#include "engine/services/LocalAdMediationClient.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* StateName(int state) {
  // The order must match UnitState, whose value is the index; a new state needs a name here and a
  // higher bound below.
  static const char* names[] = {"not loaded", "loading", "ready", "showing"};
  return state >= 0 && state < 4 ? names[state] : "?";
}

}  // namespace

LocalAdMediationClient::LocalAdMediationClient(const Clock& clock) : LocalAdMediationClient(clock, Config{}) {}

LocalAdMediationClient::LocalAdMediationClient(const Clock& clock, Config config)
    : clock_(clock), config_(std::move(config)) {}

// Poll reads the outcome when a load completes, not when it is requested, so a change also applies
// to loads already under way.
void LocalAdMediationClient::SetLoadOutcome(AdInfo::Format format, LoadOutcome outcome) {
  std::lock_guard lock(mutex_);
  switch (format) {
    case AdInfo::Format::Rewarded: config_.rewardedOutcome = outcome; break;
    case AdInfo::Format::Interstitial: config_.interstitialOutcome = outcome; break;
    case AdInfo::Format::Banner: config_.bannerOutcome = outcome; break;
  }
}

void LocalAdMediationClient::SetFailDisplay(bool fail) {
  std::lock_guard lock(mutex_);
  config_.failDisplay = fail;
}

LocalAdMediationClient::Config LocalAdMediationClient::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

std::string LocalAdMediationClient::userId() const {
  std::lock_guard lock(mutex_);
  return userId_;
}

void LocalAdMediationClient::SetPanelHook(PanelHook hook) {
  std::lock_guard lock(mutex_);
  panelHook_ = std::move(hook);
}

bool LocalAdMediationClient::IsShowing() const {
  std::lock_guard lock(mutex_);
  return showing_.has_value();
}

std::optional<AdInfo> LocalAdMediationClient::ShowingAd() const {
  std::lock_guard lock(mutex_);
  if (!showing_) return std::nullopt;
  return showing_->info;
}

double LocalAdMediationClient::ShowingSecondsLeft() const {
  std::lock_guard lock(mutex_);
  if (!showing_) return 0;
  return std::max(0.0, showing_->endTime - clock_.Now());
}

void LocalAdMediationClient::ClickShowing() {
  std::lock_guard lock(mutex_);
  if (!showing_) return;
  // The notification keeps its own copy, because the advert may be closed and showing_ empty by
  // the time Poll runs it. A click does not close the advert.
  AdInfo info = showing_->info;
  pending_.push_back([this, info] { EventsOf(info.format).clicked.Raise(info.adUnitId, info); });
}

void LocalAdMediationClient::CloseShowing() {
  std::lock_guard lock(mutex_);
  if (!showing_) return;
  // An advert whose time is up counts as watched even if no Poll has closed it yet. Shown at 10 s
  // for 5 s, a rewarded advert closed at 12 s pays nothing, and closed at 15 s it pays.
  FinishShowingLocked(clock_.Now() >= showing_->endTime);
}

void LocalAdMediationClient::SetUserId(std::string_view userId) {
  std::lock_guard lock(mutex_);
  userId_ = std::string(userId);
}

void LocalAdMediationClient::Initialize(std::string_view sdkKey) {
  std::lock_guard lock(mutex_);
  if (sdkKey.empty()) {
    Log::Error("Ad mediation client: no SDK key; it stays uninitialised");
    return;
  }
  // A repeated call keeps the first due time. An empty key returned before the flag was set, so a
  // later call with a key can still start the client.
  if (initRequested_) return;
  initRequested_ = true;
  initDue_ = clock_.Now() + config_.initDelaySeconds;
}

bool LocalAdMediationClient::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void LocalAdMediationClient::LoadRewardedAd(std::string_view adUnitId) {
  std::lock_guard lock(mutex_);
  LoadLocked(adUnitId, AdInfo::Format::Rewarded);
}

bool LocalAdMediationClient::IsRewardedAdReady(std::string_view adUnitId) const {
  return IsReady(adUnitId, AdInfo::Format::Rewarded);
}

void LocalAdMediationClient::ShowRewardedAd(std::string_view adUnitId, std::string_view placement) {
  Show(adUnitId, AdInfo::Format::Rewarded, placement);
}

void LocalAdMediationClient::LoadInterstitial(std::string_view adUnitId) {
  std::lock_guard lock(mutex_);
  LoadLocked(adUnitId, AdInfo::Format::Interstitial);
}

bool LocalAdMediationClient::IsInterstitialReady(std::string_view adUnitId) const {
  return IsReady(adUnitId, AdInfo::Format::Interstitial);
}

void LocalAdMediationClient::ShowInterstitial(std::string_view adUnitId, std::string_view placement) {
  Show(adUnitId, AdInfo::Format::Interstitial, placement);
}

void LocalAdMediationClient::CreateBanner(std::string_view adUnitId, BannerPosition position) {
  std::lock_guard lock(mutex_);
  // An existing unit keeps its load state and colour; only format and position are overwritten.
  auto it = units_.try_emplace(std::string(adUnitId)).first;
  it->second.format = AdInfo::Format::Banner;
  it->second.position = position;
}

void LocalAdMediationClient::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
  std::lock_guard lock(mutex_);
  // The map compares with std::less<>, so a string_view is looked up without building a string.
  auto it = units_.find(adUnitId);
  if (it == units_.end() || it->second.format != AdInfo::Format::Banner) {
    Log::Warning("Ad mediation client: banner {} was not created", adUnitId);
    return;
  }
  it->second.background = color;
}

void LocalAdMediationClient::LoadBanner(std::string_view adUnitId) {
  std::lock_guard lock(mutex_);
  LoadLocked(adUnitId, AdInfo::Format::Banner);
}

void LocalAdMediationClient::ShowMediationDebugger() {
  std::lock_guard lock(mutex_);
  Log::Info("Mediation debugger: {}, user id {}, {} unit(s)", initialized_ ? "initialised" : "not initialised",
            userId_.empty() ? "not set" : "set", units_.size());
  for (const auto& [id, unit] : units_)
    Log::Info("Mediation debugger: {} {} {}", AdInfo::FormatName(unit.format), id,
              StateName(static_cast<int>(unit.state)));
}

void LocalAdMediationClient::Poll() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    double now = clock_.Now();
    if (initRequested_ && !initialized_ && now >= initDue_) {
      // Set before the notification is run, so a handler that asks IsInitialized or requests a
      // load already finds the client ready.
      initialized_ = true;
      pending_.push_back([this] { initialized.Raise(); });
    }
    for (auto& [id, unit] : units_) {
      // A load due at 12 s completes in the first Poll at or after 12 s, so the real delay also
      // depends on how often Poll runs.
      if (unit.state != UnitState::Loading || now < unit.due) continue;
      LoadOutcome outcome = OutcomeLocked(unit.format);
      std::string unitId = id;
      AdInfo::Format format = unit.format;
      if (outcome == LoadOutcome::Fill) {
        unit.state = UnitState::Ready;
        // No placement is known at load time; Show builds a new AdInfo that carries it.
        AdInfo info = InfoLocked(id, format, {});
        pending_.push_back([this, unitId, info] { EventsOf(info.format).loaded.Raise(unitId, info); });
      } else {
        // Back to NotLoaded, so the same unit can be requested again from the loadFailed handler.
        unit.state = UnitState::NotLoaded;
        AdError error = outcome == LoadOutcome::NoFill ? AdError{AdError::kNoFill, "No fill"}
                                                       : AdError{AdError::kNetworkError, "Network unavailable"};
        pending_.push_back([this, unitId, format, error] { EventsOf(format).loadFailed.Raise(unitId, error); });
      }
    }
    // This must come before the swap, so that the reward and hidden notifications of an advert
    // ending now go out in this same Poll.
    if (showing_ && now >= showing_->endTime) FinishShowingLocked(true);
    // Taking the whole queue leaves pending_ empty. What a handler queues while the loop below
    // runs waits for the next Poll, so the vector being walked never changes and a handler that
    // retries at once cannot keep Poll from returning.
    due.swap(pending_);
  }
  for (auto& notify : due) notify();
}

// Interstitial doubles as the result for a value outside the enum, so a reference is returned on
// every path.
AdUnitEvents& LocalAdMediationClient::EventsOf(AdInfo::Format format) {
  switch (format) {
    case AdInfo::Format::Rewarded: return rewarded;
    case AdInfo::Format::Banner: return banner;
    case AdInfo::Format::Interstitial: break;
  }
  return interstitial;
}

// The caller holds mutex_, as config_ is read here. Revenue is the configured amount at the time
// of the call, so an advert on screen keeps the amount it was shown with.
AdInfo LocalAdMediationClient::InfoLocked(std::string_view adUnitId, AdInfo::Format format,
                                          std::string_view placement) const {
  AdInfo info;
  info.adUnitId = std::string(adUnitId);
  info.networkName = config_.networkName;
  info.placement = std::string(placement);
  info.format = format;
  switch (format) {
    case AdInfo::Format::Rewarded: info.revenue = config_.rewardedRevenue; break;
    case AdInfo::Format::Interstitial: info.revenue = config_.interstitialRevenue; break;
    case AdInfo::Format::Banner: info.revenue = config_.bannerRevenue; break;
  }
  return info;
}

LocalAdMediationClient::LoadOutcome LocalAdMediationClient::OutcomeLocked(AdInfo::Format format) const {
  switch (format) {
    case AdInfo::Format::Rewarded: return config_.rewardedOutcome;
    case AdInfo::Format::Banner: return config_.bannerOutcome;
    case AdInfo::Format::Interstitial: break;
  }
  return config_.interstitialOutcome;
}

// The caller holds mutex_. Every result is left for Poll to deliver; nothing is raised from here.
void LocalAdMediationClient::LoadLocked(std::string_view adUnitId, AdInfo::Format format) {
  std::string unitId(adUnitId);
  if (unitId.empty()) {
    Log::Warning("Ad mediation client: load requested without a unit id");
    return;
  }
  if (!initialized_) {
    // Queued rather than raised, because the mutex is held and a handler calling back into the
    // client would lock it twice. The unit is not entered in units_.
    pending_.push_back([this, unitId, format] {
      EventsOf(format).loadFailed.Raise(unitId, AdError{AdError::kNotInitialized, "Client not initialised"});
    });
    return;
  }
  Unit& unit = units_[unitId];
  // One id serves one format at a time. An idle unit may change format, but a change during a load
  // or a show would send its later notifications to the wrong event set.
  if (unit.format != format && unit.state != UnitState::NotLoaded) {
    Log::Warning("Ad mediation client: unit {} is in use as {}", unitId, AdInfo::FormatName(unit.format));
    return;
  }
  unit.format = format;
  // A load already under way, a loaded advert or one on screen is not requested again.
  if (unit.state != UnitState::NotLoaded) return;
  unit.state = UnitState::Loading;
  // With the default delay of 2 s, a request at 10 s falls due at 12 s.
  unit.due = clock_.Now() + config_.loadDelaySeconds;
}

bool LocalAdMediationClient::IsReady(std::string_view adUnitId, AdInfo::Format format) const {
  std::lock_guard lock(mutex_);
  auto it = units_.find(adUnitId);
  return it != units_.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

void LocalAdMediationClient::Show(std::string_view adUnitId, AdInfo::Format format, std::string_view placement) {
  std::lock_guard lock(mutex_);
  // Built before any check, so a failed show also reports its unit, format and placement.
  AdInfo info = InfoLocked(adUnitId, format, placement);
  auto fail = [&](int code, const char* message) {
    AdError error{code, message};
    pending_.push_back([this, info, error] { EventsOf(info.format).displayFailed.Raise(info.adUnitId, error, info); });
  };
  auto it = units_.find(adUnitId);
  if (it == units_.end() || it->second.format != format || it->second.state != UnitState::Ready) {
    fail(AdError::kNotReady, "No advert loaded");
    return;
  }
  // The refused unit stays Ready and can be shown once the other advert has closed.
  if (showing_) {
    fail(AdError::kDisplayFailed, "Another advert is on screen");
    return;
  }
  if (config_.failDisplay) {
    // A simulated display failure uses up the loaded advert, so the unit has to be loaded again.
    it->second.state = UnitState::NotLoaded;
    fail(AdError::kDisplayFailed, "The advert could not be displayed");
    return;
  }
  it->second.state = UnitState::Showing;
  showing_ = Showing{info, clock_.Now() + config_.showSeconds};
  // Copied under the mutex, so the notification can use it without locking, and a hook set later
  // does not affect this opening.
  PanelHook hook = panelHook_;
  pending_.push_back([this, info, hook] {
    // The panel opens before the handlers hear of it. Revenue is reported on display, so closing
    // the advert early does not take it back.
    if (hook) hook(true, info);
    AdUnitEvents& events = EventsOf(info.format);
    events.displayed.Raise(info.adUnitId, info);
    events.revenuePaid.Raise(info.adUnitId, info);
  });
}

// The caller holds mutex_ and has checked that showing_ has a value.
void LocalAdMediationClient::FinishShowingLocked(bool watchedToEnd) {
  // Copied first, as the reset destroys the original.
  AdInfo info = showing_->info;
  showing_.reset();
  auto it = units_.find(info.adUnitId);
  // The unit is free before hidden is raised, so a hidden handler can request the next load
  // straight away.
  if (it != units_.end()) it->second.state = UnitState::NotLoaded;
  PanelHook hook = panelHook_;
  bool reward = watchedToEnd && info.format == AdInfo::Format::Rewarded;
  pending_.push_back([this, info, hook, reward] {
    AdUnitEvents& events = EventsOf(info.format);
    // The reward comes before the panel closes and before hidden, so a hidden handler can already
    // tell whether the advert paid.
    if (reward) events.rewardReceived.Raise(info.adUnitId, info);
    if (hook) hook(false, info);
    events.hidden.Raise(info.adUnitId, info);
  });
}

}  // namespace engine
