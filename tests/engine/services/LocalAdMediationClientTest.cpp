/*
 * Runs the local ad client through initialising, loading and showing on a fake clock, and compares
 * the notifications it sends with an expected list. The fixture turns the client's events into
 * lines of text in one shared list, so a single comparison checks which events came and in what
 * order. Tests move time with a helper that also polls the client. Other helpers bring the client
 * to a ready state and then empty the list, which leaves a test with the events of its own steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LocalAdMediationClient.h"
#include "engine/tasks/FakeClock.h"

using engine::AdError;
using engine::AdInfo;
using engine::LocalAdMediationClient;

namespace {

constexpr const char* kUnit = "0123456789abcdef";

// Records every notification of the client as one line, in order.
class AdClientTest : public ::testing::Test {
 protected:
  // Console logging is off while a test runs and comes back on in the destructor, so the switch
  // does not leak into later tests.
  AdClientTest() : client(clock, Config()) {
    engine::Log::SetConsoleEnabled(false);
    client.initialized.Add([this] { events.push_back("initialized"); });
    Record(client.rewarded, "rewarded");
    Record(client.interstitial, "interstitial");
    Record(client.banner, "banner");
  }
  ~AdClientTest() override { engine::Log::SetConsoleEnabled(true); }

  // The tests step to just short of these times and then onto them: 0.4 + 0.1 for initialising,
  // 1.9 + 0.1 for loading, 4.9 + 0.1 for showing. Changing a value here means changing those steps
  // too.
  static LocalAdMediationClient::Config Config() {
    LocalAdMediationClient::Config c;
    c.initDelaySeconds = 0.5;
    c.loadDelaySeconds = 2;
    c.showSeconds = 5;
    return c;
  }
  // Each callback keeps its own copy of kind, because it runs long after this call has returned.
  // Failures carry their code in the line, for example "interstitial loadFailed 204".
  void Record(engine::AdUnitEvents& e, std::string kind) {
    e.loaded.Add([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " loaded"); });
    e.loadFailed.Add([this, kind](const std::string&, const AdError& err) {
      events.push_back(kind + " loadFailed " + std::to_string(err.code));
    });
    e.displayed.Add([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " displayed"); });
    e.displayFailed.Add([this, kind](const std::string&, const AdError& err, const AdInfo&) {
      events.push_back(kind + " displayFailed " + std::to_string(err.code));
    });
    e.clicked.Add([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " clicked"); });
    e.hidden.Add([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " hidden"); });
    e.rewardReceived.Add([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " reward"); });
    e.revenuePaid.Add([this, kind](const std::string&, const AdInfo& info) {
      events.push_back(kind + " revenue");
      // Kept as a copy so that a test can look at the placement and amount after the callback is
      // over; a later payment overwrites it.
      lastRevenue = info;
    });
  }
  // Polls after the clock has moved, so whatever falls due at the new time is delivered within the
  // same call. Advance(0) is a plain poll.
  void Advance(double s) {
    clock.Advance(s);
    client.Poll();
  }
  // Waits exactly the configured 0.5 s, then drops the "initialized" line so that tests start from
  // an empty list.
  void Initialise() {
    client.Initialize("test-key");
    Advance(0.5);
    events.clear();
  }
  // Needs Initialise() first, since a load before that fails. The "rewarded loaded" line is
  // dropped as well.
  void LoadRewarded() {
    client.LoadRewardedAd(kUnit);
    Advance(2);
    events.clear();
  }

  // Must stay above client: members are built in the order they are declared, and the client's
  // constructor is given the clock.
  engine::FakeClock clock;
  LocalAdMediationClient client;
  std::vector<std::string> events;
  AdInfo lastRevenue;
};

using Events = std::vector<std::string>;

}  // namespace

// The delay counts from the second Initialize call: 0.4 s falls short of 0.5 s, and 0.1 s more
// reaches it. One line in the list at the end means that the first call announced nothing.
TEST_F(AdClientTest, InitialisesAfterItsDelayAndOnlyWithAKey) {
  client.Initialize("");
  Advance(1);
  EXPECT_FALSE(client.IsInitialized());
  client.Initialize("test-key");
  Advance(0.4);
  EXPECT_FALSE(client.IsInitialized());
  Advance(0.1);
  EXPECT_TRUE(client.IsInitialized());
  EXPECT_EQ(events, Events({"initialized"}));
}

// The failure arrives as an ordinary loadFailed event, and with no time passing: it does not wait
// for the 2 s load delay.
TEST_F(AdClientTest, LoadsBeforeInitialisationFail) {
  client.LoadInterstitial(kUnit);
  client.Poll();
  EXPECT_EQ(events, Events({"interstitial loadFailed " + std::to_string(AdError::kNotInitialized)}));
}

TEST_F(AdClientTest, AdvertIsReadyOnlyOnceItsLoadDelayHasPassed) {
  Initialise();
  client.LoadRewardedAd(kUnit);
  Advance(1.9);
  EXPECT_FALSE(client.IsRewardedAdReady(kUnit));
  EXPECT_TRUE(events.empty());
  Advance(0.1);
  EXPECT_TRUE(client.IsRewardedAdReady(kUnit));
  EXPECT_FALSE(client.IsInterstitialReady(kUnit));  // readiness is per format
  EXPECT_EQ(events, Events({"rewarded loaded"}));
}

TEST_F(AdClientTest, LoadOutcomesFollowTheConfiguration) {
  struct Case {
    AdInfo::Format format;
    LocalAdMediationClient::LoadOutcome outcome;
    std::string expected;
  };
  using O = LocalAdMediationClient::LoadOutcome;
  const Case cases[] = {
      {AdInfo::Format::Interstitial, O::Fill, "interstitial loaded"},
      {AdInfo::Format::Interstitial, O::NoFill, "interstitial loadFailed 204"},
      {AdInfo::Format::Rewarded, O::Fail, "rewarded loadFailed -1"},
      {AdInfo::Format::Banner, O::NoFill, "banner loadFailed 204"},
  };
  Initialise();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    events.clear();
    client.SetLoadOutcome(c.format, c.outcome);
    // Every case gets a unit id of its own, so an advert loaded by an earlier case cannot affect a
    // later one.
    std::string unit = "unit-" + c.expected;
    if (c.format == AdInfo::Format::Interstitial) client.LoadInterstitial(unit);
    if (c.format == AdInfo::Format::Rewarded) client.LoadRewardedAd(unit);
    if (c.format == AdInfo::Format::Banner) {
      client.CreateBanner(unit, engine::AdMediationClient::BannerPosition::BottomCenter);
      client.LoadBanner(unit);
    }
    Advance(2);
    EXPECT_EQ(events, Events({c.expected}));
  }
}

// The times are counted from the show. At 0 s come displayed and revenue, at 4.9 s nothing new, at
// 5 s the reward and then hidden. The reward has to come first, because the list comparison is
// sensitive to order.
TEST_F(AdClientTest, RewardedAdvertWatchedToTheEndPaysBeforeItCloses) {
  Initialise();
  LoadRewarded();
  std::vector<std::string> panel;
  client.SetPanelHook(
      [&](bool open, const AdInfo& info) { panel.push_back((open ? "open " : "close ") + info.adUnitId); });
  client.ShowRewardedAd(kUnit, "7");
  client.Poll();
  EXPECT_EQ(events, Events({"rewarded displayed", "rewarded revenue"}));
  EXPECT_EQ(lastRevenue.placement, "7");
  EXPECT_GT(lastRevenue.revenue, 0);
  EXPECT_TRUE(client.IsShowing());
  // Showing uses the advert up at once: it is no longer ready even while it is still on screen.
  EXPECT_FALSE(client.IsRewardedAdReady(kUnit));
  Advance(4.9);
  EXPECT_EQ(events.size(), 2u);
  Advance(0.1);
  EXPECT_EQ(events, Events({"rewarded displayed", "rewarded revenue", "rewarded reward", "rewarded hidden"}));
  EXPECT_EQ(panel, Events({"open " + std::string(kUnit), "close " + std::string(kUnit)}));
  EXPECT_FALSE(client.IsShowing());
}

// Closed after 1 s of 5, so no reward is due, yet revenue stays because it was paid at display.
// The last Advance(0) moves no time, which shows that hidden comes from the close and not from the
// advert running out.
TEST_F(AdClientTest, ClosingARewardedAdvertEarlyPaysNoReward) {
  Initialise();
  LoadRewarded();
  client.ShowRewardedAd(kUnit);
  Advance(1);
  client.ClickShowing();
  client.CloseShowing();
  Advance(0);
  EXPECT_EQ(events, Events({"rewarded displayed", "rewarded revenue", "rewarded clicked", "rewarded hidden"}));
}

// Covers both ways a show can fail: with no advert loaded, and with a loaded one that cannot be
// displayed. The second failure also uses up the advert, so it must be loaded again before another
// try.
TEST_F(AdClientTest, DisplayFailuresLeaveNothingLoaded) {
  Initialise();
  client.ShowInterstitial(kUnit);  // nothing loaded
  client.LoadInterstitial(kUnit);
  Advance(2);
  client.SetFailDisplay(true);
  client.ShowInterstitial(kUnit);
  client.Poll();
  EXPECT_EQ(events, Events({"interstitial displayFailed " + std::to_string(AdError::kNotReady), "interstitial loaded",
                            "interstitial displayFailed " + std::to_string(AdError::kDisplayFailed)}));
  EXPECT_FALSE(client.IsInterstitialReady(kUnit));
  EXPECT_FALSE(client.IsShowing());
}

TEST_F(AdClientTest, LoadsRequestedFromOtherThreadsAreDeliveredOnPoll) {
  Initialise();
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([this, i] { client.LoadInterstitial("unit" + std::to_string(i)); });
  for (auto& t : threads) t.join();
  // The callbacks write to events without a lock, so they must not run on the loading threads. The
  // list being empty after the join shows that they wait for the poll.
  EXPECT_TRUE(events.empty());
  Advance(2);
  // Only the number is checked, since the threads may ask for their loads in any order.
  EXPECT_EQ(events.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(client.IsInterstitialReady("unit" + std::to_string(i)));
}

TEST_F(AdClientTest, TheKeyNeverReachesTheLog) {
  engine::LogCapture log;
  const std::string key = "k3yThatMustStaySecret_0123456789";
  client.SetUserId("install-id");
  client.Initialize(key);
  Advance(1);
  client.LoadRewardedAd(kUnit);
  client.ShowMediationDebugger();
  // These two checks prove that the capture does receive the client's lines; without them the two
  // below would also pass on an empty log.
  EXPECT_TRUE(log.Contains("Mediation debugger"));
  EXPECT_TRUE(log.Contains(kUnit));
  EXPECT_FALSE(log.Contains(key));
  EXPECT_FALSE(log.Contains("install-id"));
}
