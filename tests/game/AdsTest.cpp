/*
 * Runs MaxAdsUtil against a local advert client on a test-driven clock, so loads, retries and
 * rewards fall at predictable times. A test usually sets load outcomes or settings first, creates
 * the wrapper through Start or StartLoaded, requests an advert and then moves time on with Run or
 * Tick. Results are read from the shared log, the recorded service events, the key-value store and
 * the wrapper's own fields. Stored counters and advert settings have to be in place before the
 * wrapper is created, because it picks them up while starting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTest.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/Ads/LocalAdPanel.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"
#include "game/Scripts/DeviceTool.h"

using game_tests::ServicesTest;

namespace {

class MaxAdsUtilTest : public ServicesTest {
 protected:
  // Creates the wrappers as the first scene does and lets the services become ready.
  MaxAdsUtil& Start() {
    world->CreateObject("Analytics").AddComponent<FirebaseInit>();
    MaxAdsUtil& w = world->CreateObject("Ads").AddComponent<MaxAdsUtil>();
    // Half a second covers initialisation but not a load, which takes 2 s, so adverts are still
    // loading when this returns.
    Run(0.5);
    return w;
  }
  // Start, then wait until both adverts are loaded.
  MaxAdsUtil& StartLoaded() {
    MaxAdsUtil& w = Start();
    Run(2.0);
    EXPECT_TRUE(w.IsRewardReady());
    EXPECT_TRUE(w.IsInterstitialReady());
    return w;
  }
  int StoredInt(const char* key) {
    // A second store opened on the same file sees only what has reached the disk, not values still
    // held in the shared store. The default of -1 tells a missing key from a stored 0.
    engine::KeyValueStore onDisk(std::filesystem::path(data.path()) / "prefs.json");
    return onDisk.GetInt(key, -1);
  }
};

}  // namespace

TEST(MaxAdsUtilBackOff, GrowsLinearlyUpTo64Seconds) {
  // The delay is twice the attempt number, capped at 64: attempt 31 gives 62, 32 gives 64, and 33
  // would give 66 but stays at 64.
  const std::pair<int, int> table[] = {{1, 2}, {2, 4}, {3, 6}, {5, 10}, {31, 62}, {32, 64}, {33, 64}, {1000, 64}};
  for (auto [attempt, seconds] : table) EXPECT_EQ(MaxAdsUtil::RetryDelaySeconds(attempt), seconds) << attempt;
}

TEST_F(MaxAdsUtilTest, FailedLoadsWaitTheBackOffAndASuccessResetsIt) {
  std::vector<double> failures;
  // Subscribed before Start so that the very first failure is timed too.
  ads->rewarded.loadFailed.Add([&](const std::string&, const engine::AdError&) { failures.push_back(clock.Now()); });
  ads->SetLoadOutcome(engine::AdInfo::Format::Rewarded, engine::LocalAdMediationClient::LoadOutcome::NoFill);
  MaxAdsUtil& w = Start();
  const double load = 2.0;  // each retried load takes this long to fail again
  // Six loads of 2 s and waits of 2, 4, 6, 8 and 10 s make 42 s, which ends on the sixth failure
  // and before the next retry.
  Run(load + 2 + load + 4 + load + 6 + load + 8 + load + 10 + load);
  ASSERT_EQ(failures.size(), 6u);
  // The gap between two failures holds one wait and one load. For n = 3 the gap is 8 s; less the 2
  // s load, that leaves a 6 s wait.
  for (size_t n = 1; n < failures.size(); ++n) EXPECT_DOUBLE_EQ(failures[n] - failures[n - 1] - load, 2.0 * n) << n;
  EXPECT_EQ(w.retryAttemptReward, 6);
  EXPECT_TRUE(log.Contains("Max SDK rewardAD fail :204  No fill"));

  ads->SetLoadOutcome(engine::AdInfo::Format::Rewarded, engine::LocalAdMediationClient::LoadOutcome::Fill);
  // Six failures in a row make the pending wait 12 s, and the load that follows now fills.
  Run(12 + load);
  ASSERT_TRUE(w.IsRewardReady());
  EXPECT_EQ(w.retryAttemptReward, 0);

  // Closing the advert loads the next one; its failure waits 2 s again.
  ads->SetLoadOutcome(engine::AdInfo::Format::Rewarded, engine::LocalAdMediationClient::LoadOutcome::NoFill);
  w.PlayRewardAds([] {}, "3");
  Tick();
  ads->CloseShowing();
  Run(0.25 + load + 2 + load);  // the close is delivered on the next frame
  // Six earlier failures plus the load after the close and its first retry make eight. Had the
  // counter not been reset, the last wait would be longer than 2 s.
  ASSERT_EQ(failures.size(), 8u);
  EXPECT_DOUBLE_EQ(failures[7] - failures[6] - load, 2.0);
  EXPECT_FALSE(log.Contains(std::string(game_tests::kTestKey)));
}

TEST_F(MaxAdsUtilTest, ARetryIsHandedToTheMainThreadAndSkippedOnceTheWrapperIsGone) {
  ads->SetLoadOutcome(engine::AdInfo::Format::Interstitial, engine::LocalAdMediationClient::LoadOutcome::Fail);
  MaxAdsUtil& w = Start();
  Run(2.0);
  ASSERT_EQ(w.retryAttemptInterstitial, 1);
  ads->SetLoadOutcome(engine::AdInfo::Format::Interstitial, engine::LocalAdMediationClient::LoadOutcome::Fill);
  // The clock and timers are moved by hand instead of with Run, so the due retry is posted but the
  // main-thread queue is not yet drained.
  clock.Advance(2);
  timers.Poll();
  EXPECT_EQ(engine::MainThreadQueue::Shared().PendingCount(), 1u);  // the timer only posted the load
  // The wrapper has to go while its load is still queued; the following step then meets a queued
  // call whose owner is gone.
  world->Destroy(&w.sceneObject());
  world->Step(0.02f);
  Run(10);
  // Loads are set to fill by now, so a retry that still ran would have made an advert ready within
  // these 10 s.
  EXPECT_FALSE(ads->IsInterstitialReady(game_tests::kInterstitialUnit));
  EXPECT_FALSE(MaxAdsUtil::Instance);
}

TEST_F(MaxAdsUtilTest, RewardCallbackRunsOnceBeforeRevenueEventAndCount) {
  MaxAdsUtil& w = StartLoaded();
  std::vector<std::string> order;
  w.PlayRewardAds(
      [&] {
        // These checks run inside the callback and so fix the order: the player is paid before the
        // revenue line, the play event and the count.
        order.push_back("callback");
        EXPECT_FALSE(log.Contains("Reward收入："));
        EXPECT_EQ(Count(EventsTo("attribution"), "Ads_Reward_Play_7"), 0);
        EXPECT_EQ(w.rewardAdWatchCount, 0);
      },
      "7");
  Tick();
  EXPECT_EQ(Count(EventsTo("social"), "Ads_Reward_Show_7"), 1);
  EXPECT_EQ(Count(EventsTo("analytics"), "Ads_Reward_Show_7"), 1);
  ads->ClickShowing();
  Tick();
  EXPECT_EQ(Count(EventsTo("analytics"), "Ads_Reward_Click_7"), 1);
  // Long enough for the advert to play to its end and hand out the reward.
  Run(5.0);
  EXPECT_EQ(order, std::vector<std::string>{"callback"});
  EXPECT_TRUE(log.Contains("onPlayReward.Invoke()"));
  EXPECT_TRUE(log.Contains("Reward收入：0.012"));
  EXPECT_TRUE(
      log.Contains("Max SDK rewardAD Revice :  id:" + std::string(game_tests::kRewardUnit) + ", channel:LocalNetwork"));
  auto attribution = EventsTo("attribution");
  // The play event goes out through both the analytics and the social logging calls, and each of
  // them also passes it on to attribution.
  EXPECT_EQ(Count(attribution, "Ads_Reward_Play_7"), 2);  // once per analytics service
  EXPECT_EQ(Count(EventsTo("social"), "Ads_RewardCount_1"), 1);
  EXPECT_EQ(w.rewardAdWatchCount, 1);
  EXPECT_EQ(StoredInt("Ads_RewardCount"), 1);
  bool revenue = false;
  // Each revenue record overwrites the flag, so the last one decides, and a run without such a
  // record leaves it false.
  for (const auto& r : Records())
    if (r.contains("adRevenue")) revenue = r["adRevenue"]["currency"] == "USD" && r["adRevenue"]["amount"] == 0.012;
  EXPECT_TRUE(revenue);

  // A reward notification with no request pending pays nothing.
  engine::AdInfo info;
  // Only the unit id is filled in. With no revenue set, the same notification also exercises the
  // error for amounts that are not above 0.
  info.adUnitId = game_tests::kRewardUnit;
  ads->rewarded.rewardReceived.Raise(info.adUnitId, info);
  EXPECT_TRUE(log.Contains("onPlayReward==null"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "revenue is not greater than 0"));
  // Still one entry: the callback was dropped after its first run, so a repeated notification
  // cannot pay twice.
  EXPECT_EQ(order.size(), 1u);

  // Closing the advert started the next load.
  Run(2.1);
  EXPECT_TRUE(w.IsRewardReady());
}

TEST_F(MaxAdsUtilTest, ClosingARewardedAdvertEarlyPaysNothing) {
  MaxAdsUtil& w = StartLoaded();
  bool paid = false;
  int skipped = 0;
  w.PlayRewardAds([&] { paid = true; }, "5", [&] { ++skipped; });
  // One second in, the advert is still playing, so closing it comes before the reward.
  Run(1.0);
  ads->CloseShowing();
  Run(5.0);
  EXPECT_FALSE(paid);
  // The third argument is the callback for an advert closed without a reward, and it runs exactly
  // once.
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(w.rewardAdWatchCount, 0);
  EXPECT_EQ(Count(EventsTo("attribution"), "Ads_Reward_Play_5"), 0);
  EXPECT_TRUE(w.IsRewardReady());  // the next one loaded after the close
}

TEST_F(MaxAdsUtilTest, WatchCountMilestonesAreSentOnlyAtTheirCounts) {
  struct Case {
    int before;
    const char* event;  // nullptr: none
  };
  // The event follows the count after the increment: starting from 4 gives 5 and sends "_5", while
  // starting from 5 gives 6 and sends nothing. Only 1, 2, 3, 5 and 10 are milestones here; 100 is
  // not.
  const Case cases[] = {{0, "_1"},    {1, "_2"},  {2, "_3"},     {3, nullptr}, {4, "_5"},
                        {5, nullptr}, {9, "_10"}, {10, nullptr}, {99, nullptr}};
  MaxAdsUtil& w = Start();
  for (const char* prefix : {"Ads_RewardCount", "Ads_InsCount"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(prefix) + " from " + std::to_string(c.before));
      size_t before = EventsTo("analytics").size();
      int count = c.before;
      // The count is taken by reference and raised in place. The same string serves as store key
      // and event prefix, so both can be checked from one loop variable.
      w.ReportAdWatchCount(count, prefix, prefix);
      EXPECT_EQ(count, c.before + 1);
      EXPECT_EQ(StoredInt(prefix), c.before + 1);  // saved at once
      auto events = EventsTo("analytics");
      if (c.event) {
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), std::string(prefix) + c.event);
      } else {
        EXPECT_EQ(events.size(), before);
      }
    }
  }
}

TEST_F(MaxAdsUtilTest, CountersAreReadBackAtCreation) {
  engine::KeyValueStore::Shared().SetInt("Ads_RewardCount", 4);
  // A negative count cannot come from counting, so it is read as 0 instead of being carried on.
  engine::KeyValueStore::Shared().SetInt("Ads_InsCount", -3);  // damaged
  MaxAdsUtil& w = Start();
  EXPECT_EQ(w.rewardAdWatchCount, 4);
  EXPECT_EQ(w.interstitialAdWatchCount, 0);
}

TEST_F(MaxAdsUtilTest, NothingHappensWhenNoAdvertIsReady) {
  MaxAdsUtil& w = Start();  // initialised, adverts still loading
  bool called = false;
  w.PlayRewardAds([&] { called = true; }, "1");
  w.PlayInterstitialAds([&] { called = true; });
  Run(1.0);
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_TRUE(w.SceneId.empty());
  // The adverts finish loading during this run. The callbacks stay silent, which shows that a
  // refused request is dropped and not kept for later.
  Run(10.0);
  EXPECT_FALSE(called);
  EXPECT_TRUE(EventsTo("attribution").empty());
}

TEST_F(MaxAdsUtilTest, EmptyKeyLeavesTheWrapperOff) {
  // Has to come before Start, since the key is checked during initialisation.
  SetAdSettings("", game_tests::kRewardUnit, game_tests::kInterstitialUnit);
  MaxAdsUtil& w = Start();
  Run(5.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MAX SDK KEY is empty"));
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_FALSE(w.IsRewardReady());
  EXPECT_FALSE(w.IsInterstitialReady());
}

TEST_F(MaxAdsUtilTest, EmptyUnitIdSwitchesOnlyThatKindOff) {
  SetAdSettings(game_tests::kTestKey, "", game_tests::kInterstitialUnit);
  MaxAdsUtil& w = Start();
  Run(2.1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MAX SDK RewardId is empty"));
  EXPECT_FALSE(w.IsRewardReady());
  // The missing rewarded id must not stop initialisation or the interstitial, which loads in its
  // usual 2 s.
  EXPECT_TRUE(w.IsInterstitialReady());
  EXPECT_TRUE(log.Contains("MAX SDK Init!!!"));
  EXPECT_TRUE(log.Contains("加载完成"));
}

TEST_F(MaxAdsUtilTest, ClosedInterstitialRunsItsCallbackAndCounts) {
  MaxAdsUtil& w = StartLoaded();
  int closed = 0;
  w.PlayInterstitialAds([&] { ++closed; });
  // The interstitial plays out and closes by itself in this time; its callback belongs to the
  // close and needs no reward.
  Run(5.1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Contains("Interstitial收入：0.004"));
  EXPECT_EQ(w.interstitialAdWatchCount, 1);
  EXPECT_EQ(Count(EventsTo("analytics"), "Ads_InsCount_1"), 1);
  Run(2.1);
  EXPECT_TRUE(w.IsInterstitialReady());
}

TEST_F(MaxAdsUtilTest, InterstitialDisplayFailureDropsTheCallbackAndLoadsAgain) {
  MaxAdsUtil& w = StartLoaded();
  ads->SetFailDisplay(true);
  bool called = false;
  w.PlayInterstitialAds([&] { called = true; });
  Tick();
  // The callback is cleared at the failure, so it cannot fire later for a different advert.
  EXPECT_FALSE(w.onPlayInterstitial);
  ads->SetFailDisplay(false);
  Run(2.1);
  EXPECT_TRUE(w.IsInterstitialReady());
  EXPECT_FALSE(called);
  // An advert that was never displayed must not raise the watch count.
  EXPECT_EQ(w.interstitialAdWatchCount, 0);
}

TEST_F(MaxAdsUtilTest, ASecondWrapperGoesWithoutTouchingTheClient) {
  MaxAdsUtil& first = world->CreateObject("Ads").AddComponent<MaxAdsUtil>();
  world->CreateObject("Ads (copy)").AddComponent<MaxAdsUtil>();
  Tick();
  // The duplicate's whole object is gone after one frame, and Instance still points to the first
  // wrapper.
  EXPECT_EQ(world->Find("Ads (copy)"), nullptr);
  EXPECT_EQ(MaxAdsUtil::Instance.get(), &first);
  Run(2.7);
  // Single log lines show that the second wrapper neither initialised the client again nor stayed
  // subscribed to its load events.
  EXPECT_EQ(log.Count("MAX SDK Init!!!"), 1);
  EXPECT_EQ(log.Count("Max SDK rewardAD ready"), 1);
  EXPECT_EQ(log.Count("加载完成"), 1);
}

TEST_F(MaxAdsUtilTest, TheAdvertUserIdIsTheStoredInstallId) {
  Start();
  std::string id = ads->userId();
  // The same id has to come from the client, the store and DeviceTool; a fresh one per call would
  // break the comparisons below.
  EXPECT_TRUE(DeviceTool::IsValidInstallId(id)) << id;
  EXPECT_EQ(engine::KeyValueStore::Shared().GetString(DeviceTool::kInstallIdKey), id);
  EXPECT_EQ(DeviceTool::GetDeviceUniqueIdentifier(), id);
}

TEST_F(MaxAdsUtilTest, TheWrapperSurvivesSceneChanges) {
  world->SetBuildList({"Empty"});
  MaxAdsUtil& w = Start();
  world->LoadScene(0);
  Tick();
  // Comparing addresses shows that the same wrapper lived on, not that a new one took its place.
  EXPECT_EQ(MaxAdsUtil::Instance.get(), &w);
}

TEST_F(MaxAdsUtilTest, TheLocalAdvertPlaysOnAFullScreenPanelThePlayerCanClose) {
  // Made up front: the frame loop cannot take a system that is added while it draws.
  world->GetOrAddSystem<engine::CanvasDrawList>();
  auto& panel = world->CreateObject("AdPanel").AddComponent<LocalAdPanel>();
  MaxAdsUtil& w = StartLoaded();
  EXPECT_FALSE(panel.isOpen());
  bool paid = false;
  w.PlayRewardAds([&] { paid = true; }, "8");
  Tick();
  EXPECT_TRUE(panel.isOpen());
  Run(1.0);
  // Closing the panel after 1 s ends the advert itself, before the reward is due.
  panel.Close();
  Tick();
  EXPECT_FALSE(panel.isOpen());
  EXPECT_FALSE(paid);
}
