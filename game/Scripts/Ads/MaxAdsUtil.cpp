/*
 * Wraps the advert client: loads rewarded, interstitial and banner units, plays the first two on
 * request and reports what was watched. Awake keeps a single instance, reads the stored counts and
 * ids, then calls Init; once the client reports itself initialised, OnSdkInitialized attaches the
 * handlers and starts the first loads. From then on events keep the cycle going: a closed or
 * undisplayable advert triggers the next load, and a failed one is retried after a delay. A play
 * request leaves its callback in a member, which the matching event takes out.
 */
#include "game/Scripts/Ads/MaxAdsUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/services/AdMediationClient.h"
#include "engine/services/ServiceClients.h"
#include "engine/services/ServiceClientsPump.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/MainThreadQueue.h"
#include "game/Scripts/Ads/AdMediationSettings.h"
#include "game/Scripts/DeviceTool.h"
#include "game/Scripts/FirebaseInit.h"
#include "game/Scripts/TimerManager.h"

CD_REGISTER(MaxAdsUtil)

engine::Ref<MaxAdsUtil> MaxAdsUtil::Instance;

namespace {

constexpr const char* kRevenueError =
    "Failed to parse valid revenue value from ad info or revenue is not greater than 0";

// A missing key counts as 0. A negative value is replaced only in memory; the store is overwritten
// by the next ReportAdWatchCount.
int StoredCount(const char* key) {
  int count = engine::KeyValueStore::Shared().GetInt(key, 0);
  if (count < 0) {
    engine::Log::Warning("MaxAdsUtil: stored {} = {} is negative; counting from 0", key, count);
    return 0;
  }
  return count;
}

}  // namespace

// Grows by 2 s per failure and stops at 64 s: attempt 1 waits 2 s, attempt 3 waits 6 s, attempt 40
// waits 64 s. The lower bound keeps the delay from reaching zero.
int MaxAdsUtil::RetryDelaySeconds(int attempt) { return 2 * std::clamp(attempt, 1, 32); }

void MaxAdsUtil::Awake() {
  // A second wrapper must not touch the client: it would register every handler twice.
  if (MaxAdsUtil* first = Instance.get(); first && first != this) {
    engine::Log::Warning("MaxAdsUtil: an advert wrapper already exists; {} is removed", sceneObject().name());
    // Outside a frame the world deletes at once, under the activation that is still running; wait a frame.
    world().Destroy(&sceneObject(), world().inFrame() ? 0.0f : 1e-6f);
    return;
  }
  // Claimed before the setup below, so that another wrapper's Awake finds it and backs out.
  Instance = this;
  world().DontDestroyOnLoad(sceneObject());
  world().GetOrAddSystem<engine::ServiceClientsPump>();

  rewardAdWatchCount = StoredCount(RewardAdCountKey);
  interstitialAdWatchCount = StoredCount(InterstitialAdCountKey);

  // Must come before Init, which needs the key and whose initialised event starts loading with
  // these ids. Without the record the members keep the values they had.
  if (auto settings = engine::Assets::Settings<AdMediationSettings>()) {
    maxKey = settings->sdkKey;
    IdReward = settings->rewardedUnitId;
    IdInterstitial = settings->interstitialUnitId;
    IdBannar = settings->bannerUnitId;
  } else {
    engine::Log::Error("MaxAdsUtil: the AdMediationSettings record is missing; add settings/AdMediationSettings.json");
  }
  Init();
}

void MaxAdsUtil::OnDestroy() {
  // A removed duplicate passes through here too: it returned from Awake before Init, so it has no
  // client to leave, and the Instance test below keeps the first wrapper registered.
  if (client_) {
    client_->initialized.RemoveTarget(this);
    client_->rewarded.RemoveTarget(this);
    client_->interstitial.RemoveTarget(this);
    client_->banner.RemoveTarget(this);
  }
  if (Instance.get() == this) Instance.Reset();
}

void MaxAdsUtil::Init() {
  // Without a key client_ stays unset, so the ready checks give false and play requests do
  // nothing.
  if (maxKey.empty()) {
    engine::Log::ErrorText("MAX SDK KEY is empty");
    return;
  }
  client_ = engine::ServiceClients::Ads();
  // Subscribed before Initialize, so the event is not missed even if it is raised during that
  // call.
  client_->initialized.Add(this, &MaxAdsUtil::OnSdkInitialized);
  client_->SetUserId(DeviceTool::GetDeviceUniqueIdentifier());
  client_->Initialize(maxKey);
}

void MaxAdsUtil::OnSdkInitialized() {
  // A repeated event must not run the two setups again, as they add handlers and start loads.
  if (sdkInitialized_) return;
  sdkInitialized_ = true;
  engine::Log::InfoText("MAX SDK Init!!!");
  InitializeRewardedAds();
  InitializeInterstitialAds();
}

void MaxAdsUtil::InitializeRewardedAds() {
  engine::AdUnitEvents& e = client_->rewarded;
  e.loaded.Add(this, &MaxAdsUtil::OnRewardedAdLoadedEvent);
  e.loadFailed.Add(this, &MaxAdsUtil::OnRewardedAdLoadFailedEvent);
  e.hidden.Add(this, &MaxAdsUtil::OnRewardedAdHiddenEvent);
  e.displayFailed.Add(this, &MaxAdsUtil::OnRewardedAdFailedToDisplayEvent);
  e.rewardReceived.Add(this, &MaxAdsUtil::OnRewardedAdReceivedRewardEvent);
  e.displayed.Add(this, &MaxAdsUtil::OnRewardedAdDisplayedEvent);
  e.clicked.Add(this, &MaxAdsUtil::OnRewardedAdClickedEvent);
  // An empty id is only logged: LoadRewardedAd then returns at once and IsRewardReady stays false.
  // Interstitials work the same way.
  if (IdReward.empty()) engine::Log::ErrorText("MAX SDK RewardId is empty");
  LoadRewardedAd();
}

void MaxAdsUtil::InitializeInterstitialAds() {
  engine::AdUnitEvents& e = client_->interstitial;
  e.loaded.Add(this, &MaxAdsUtil::OnInterstitialLoadedEvent);
  e.loadFailed.Add(this, &MaxAdsUtil::OnInterstitialLoadFailedEvent);
  e.hidden.Add(this, &MaxAdsUtil::OnInterstitialHiddenEvent);
  e.displayFailed.Add(this, &MaxAdsUtil::OnInterstitialAdFailedToDisplayEvent);
  if (IdInterstitial.empty()) engine::Log::ErrorText("MAX SDK InterstitiaId is empty");
  LoadInterstitial();
}

// Not started by OnSdkInitialized. A call made before that event only logs a warning and is not
// repeated later, so the caller has to wait for initialisation.
void MaxAdsUtil::InitializeBannerAds() {
  if (!client_ || !sdkInitialized_) {
    engine::Log::Warning("MaxAdsUtil: banners need the initialised advert client");
    return;
  }
  if (IdBannar.empty()) {
    engine::Log::Warning("MaxAdsUtil: no banner unit id");
    return;
  }
  client_->CreateBanner(IdBannar, engine::AdMediationClient::BannerPosition::BottomCenter);
  client_->SetBannerBackgroundColor(IdBannar, engine::Color(1, 1, 1, 1));
  // The method may be called again, but its handlers are added once. They go in before LoadBanner
  // so that the first result is heard.
  if (!bannerHandlers_) {
    bannerHandlers_ = true;
    client_->banner.loaded.Add(this, &MaxAdsUtil::OnBannerAdLoadedEvent);
    client_->banner.loadFailed.Add(this, &MaxAdsUtil::OnBannerAdLoadFailedEvent);
  }
  client_->LoadBanner(IdBannar);
}

// Falls back to the shared client, so the debugger can be requested even when Init stopped at an
// empty key.
void MaxAdsUtil::ShowDebugView() { (client_ ? client_ : engine::ServiceClients::Ads())->ShowMediationDebugger(); }

// The id and the client are tested first, so the client is never asked about an empty id.
bool MaxAdsUtil::IsRewardReady() const { return !IdReward.empty() && client_ && client_->IsRewardedAdReady(IdReward); }

bool MaxAdsUtil::IsInterstitialReady() const {
  return !IdInterstitial.empty() && client_ && client_->IsInterstitialReady(IdInterstitial);
}

void MaxAdsUtil::LoadRewardedAd() {
  // Also reached from the retry timer and the closing events, so it checks its own preconditions.
  if (IdReward.empty() || !client_) return;
  client_->LoadRewardedAd(IdReward);
}

void MaxAdsUtil::LoadInterstitial() {
  if (IdInterstitial.empty() || !client_) return;
  client_->LoadInterstitial(IdInterstitial);
}

void MaxAdsUtil::PlayRewardAds(std::function<void()> callBack, const std::string& sceneid) {
  PlayRewardAds(std::move(callBack), sceneid, nullptr);
}

void MaxAdsUtil::PlayRewardAds(std::function<void()> callBack, const std::string& sceneid,
                               std::function<void()> skipped) {
  // With no advert ready, neither callback is stored or run; a caller can find this out beforehand
  // from IsRewardReady.
  if (!IsRewardReady()) return;
  // All three members are set before the advert is shown, because its events read them: the
  // callbacks on reward or closing, SceneId in the analytics names.
  onPlayReward = std::move(callBack);
  onRewardSkipped = std::move(skipped);
  SceneId = sceneid;
  client_->ShowRewardedAd(IdReward);
}

void MaxAdsUtil::PlayInterstitialAds(std::function<void()> callBack) {
  if (!IsInterstitialReady()) return;
  // Runs when the advert is closed; it is dropped if the advert cannot be displayed.
  onPlayInterstitial = std::move(callBack);
  client_->ShowInterstitial(IdInterstitial);
}

void MaxAdsUtil::LogToBothServices(const std::string& eventName) {
  FirebaseInit* analytics = FirebaseInit::Instance();
  // Without the FirebaseInit instance the event goes to neither service.
  if (!analytics) return;
  analytics->LogCustomFacebookEvent(eventName);
  analytics->LogCustomFirebaseEvent(eventName);
}

void MaxAdsUtil::ReportRevenue(const engine::AdInfo& info, const std::string& label) {
  // NaN needs the isfinite test, since a comparison with 0 is false for it. Zero and negative
  // amounts are logged as errors and not sent to attribution.
  if (!std::isfinite(info.revenue) || info.revenue <= 0) {
    engine::Log::ErrorText(kRevenueError);
    return;
  }
  engine::AdRevenue revenue;
  revenue.source = kRevenueSource;
  revenue.currency = "USD";
  revenue.amount = info.revenue;
  revenue.networkName = info.networkName;
  revenue.adUnitId = info.adUnitId;
  revenue.placement = info.placement;
  revenue.format = engine::AdInfo::FormatName(info.format);
  engine::ServiceClients::Attribution()->TrackAdRevenue(revenue);
  engine::Log::InfoText(label + engine::TextFormat::ToString(info.revenue));
}

// Takes the member by reference, so the count in memory and the stored one advance together. An
// event goes out only at the counts listed below: the fifth advert sends the prefix with "_5",
// while the fourth and those after the tenth are just stored.
void MaxAdsUtil::ReportAdWatchCount(int& count, const std::string& key, const std::string& eventPrefix) {
  // Stops at INT_MAX, because signed overflow is undefined.
  if (count < INT_MAX) count += 1;
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.SetInt(key, count);
  store.Save();  // a lifetime count must survive the app being killed
  const char* suffix = nullptr;
  switch (count) {
    case 1: suffix = "_1"; break;
    case 2: suffix = "_2"; break;
    case 3: suffix = "_3"; break;
    case 5: suffix = "_5"; break;
    case 10: suffix = "_10"; break;
    default: return;
  }
  LogToBothServices(eventPrefix + suffix);
}

// ---- rewarded ----

void MaxAdsUtil::OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& info) {
  // A success resets the back-off, so the next failure waits 2 s again.
  retryAttemptReward = 0;
  engine::Log::InfoText("Max SDK rewardAD ready :  id:" + adUnitId + ", channel:" + info.networkName);
}

void MaxAdsUtil::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/, const engine::AdError& error) {
  // Raised before the delay is computed: the first failure in a row waits 2 s, the second 4 s.
  retryAttemptReward += 1;
  engine::Log::InfoText(engine::TextFormat::FormatPlaceholders("Max SDK rewardAD fail :{0}  {1}",
                                                               {std::to_string(error.code), error.message}));
  // The timer fires on a pool thread; the load goes back to the main thread, where the wrapper may be gone.
  engine::Ref<MaxAdsUtil> self(this);
  TimerManager::RunTimeOnce(static_cast<float>(RetryDelaySeconds(retryAttemptReward)), [self] {
    engine::MainThreadQueue::Shared().Post([self] {
      if (MaxAdsUtil* me = self.get()) me->LoadRewardedAd();
    });
  });
}

void MaxAdsUtil::OnRewardedAdDisplayedEvent(const std::string&, const engine::AdInfo&) {
  // SceneId comes from the latest PlayRewardAds, so the event name tells where in the game the
  // advert was requested.
  LogToBothServices("Ads_Reward_Show_" + SceneId);
}

void MaxAdsUtil::OnRewardedAdClickedEvent(const std::string&, const engine::AdInfo&) {
  LogToBothServices("Ads_Reward_Click_" + SceneId);
}

void MaxAdsUtil::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdInfo& info) {
  if (onPlayReward) {
    engine::Log::InfoText("onPlayReward.Invoke()");
    // Taken before it runs, so a callback that asks for the next advert keeps its new request.
    auto reward = std::move(onPlayReward);
    onPlayReward = nullptr;
    // The reward is being paid, so the skip handler goes as well; a hidden event arriving
    // afterwards finds nothing to run.
    onRewardSkipped = nullptr;
    reward();
  } else {
    engine::Log::InfoText("onPlayReward==null");
  }
  // Revenue, the play event and the count are recorded even when no callback was waiting.
  ReportRevenue(info, "Reward收入：");
  engine::Log::InfoText("Max SDK rewardAD Revice :  id:" + adUnitId + ", channel:" + info.networkName);
  LogToBothServices("Ads_Reward_Play_" + SceneId);
  ReportAdWatchCount(rewardAdWatchCount, RewardAdCountKey, RewardAdCountKey);
}

namespace {
// A request whose advert went without its reward: its callback is dropped and the skip handler runs.
void DropUnpaid(std::function<void()>& reward, std::function<void()>& skipped) {
  // Both arguments refer to the wrapper's members and are emptied before the handler runs, so a
  // skip handler that requests another advert does not have its new callbacks wiped.
  auto skip = std::move(skipped);
  skipped = nullptr;
  // A callback still present means that no reward event took it. After a paid advert it is empty,
  // and the skip handler does not run.
  const bool unpaid = static_cast<bool>(reward);
  reward = nullptr;
  if (unpaid && skip) skip();
}
}  // namespace

void MaxAdsUtil::OnRewardedAdHiddenEvent(const std::string&, const engine::AdInfo&) {
  // Settles the old request before the next advert is loaded.
  DropUnpaid(onPlayReward, onRewardSkipped);
  LoadRewardedAd();
}

void MaxAdsUtil::OnRewardedAdFailedToDisplayEvent(const std::string&, const engine::AdError&, const engine::AdInfo&) {
  // An advert that could not be shown is treated like one closed without a reward: the skip
  // handler runs and a new load starts.
  DropUnpaid(onPlayReward, onRewardSkipped);
  LoadRewardedAd();
}

// ---- interstitial ----

void MaxAdsUtil::OnInterstitialLoadedEvent(const std::string&, const engine::AdInfo&) {
  engine::Log::InfoText("加载完成");
  retryAttemptInterstitial = 0;
}

void MaxAdsUtil::OnInterstitialLoadFailedEvent(const std::string&, const engine::AdError&) {
  // Counted separately from the rewarded retries, so failures of one unit do not lengthen the
  // delay of the other.
  retryAttemptInterstitial += 1;
  engine::Ref<MaxAdsUtil> self(this);
  TimerManager::RunTimeOnce(static_cast<float>(RetryDelaySeconds(retryAttemptInterstitial)), [self] {
    engine::MainThreadQueue::Shared().Post([self] {
      if (MaxAdsUtil* me = self.get()) me->LoadInterstitial();
    });
  });
}

void MaxAdsUtil::OnInterstitialHiddenEvent(const std::string&, const engine::AdInfo& info) {
  LoadInterstitial();
  // Emptied before the call, so a callback that plays another interstitial keeps its new request.
  auto closed = std::move(onPlayInterstitial);
  onPlayInterstitial = nullptr;
  if (closed) closed();
  ReportRevenue(info, "Interstitial收入：");
  // Interstitials are counted on closing, rewarded adverts when the reward arrives.
  ReportAdWatchCount(interstitialAdWatchCount, InterstitialAdCountKey, InterstitialAdCountKey);
}

void MaxAdsUtil::OnInterstitialAdFailedToDisplayEvent(const std::string&, const engine::AdError&,
                                                      const engine::AdInfo&) {
  LoadInterstitial();
  // The callback is dropped without running; only the hidden event calls it.
  onPlayInterstitial = nullptr;
}

// ---- banner ----

void MaxAdsUtil::OnBannerAdLoadedEvent(const std::string&, const engine::AdInfo&) { isBannarReady = true; }

void MaxAdsUtil::OnBannerAdLoadFailedEvent(const std::string&, const engine::AdError&) {
  // Stays false until a later load succeeds and OnBannerAdLoadedEvent sets it again.
  isBannarReady = false;
  // No null check is needed: this handler is added only by InitializeBannerAds, after it has
  // tested client_.
  client_->LoadBanner(IdBannar);
}
