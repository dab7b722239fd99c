/*
 * Drives the local advert, analytics, social and attribution clients and checks what they log or
 * report. The analytics, social and attribution clients append JSON records to an AnalyticsLog in
 * a temporary folder, and the tests read them back. Clients with a delay finish their work in
 * Poll, once their clock has moved far enough, so the tests start a request, advance a fake clock
 * and then poll. ServiceClients holds its clients for the whole process, so its tests reset it
 * before and after and put back the clock or asset root they changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LocalAdMediationClient.h"
#include "engine/services/LocalAdNetworkSettings.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/LocalAttributionClient.h"
#include "engine/services/LocalSocialEventsClient.h"
#include "engine/services/ServiceClients.h"
#include "engine/tasks/FakeClock.h"
#include "support/Harness.h"

using engine::AnalyticsClient;
using engine::AnalyticsLog;
using engine::Json;

namespace {

// Each test gets a fresh fixture, and with it an empty folder and a clock that moves only on
// Advance. Console output is off for the fixture's lifetime.
class AnalyticsLogTest : public ::testing::Test {
 protected:
  AnalyticsLogTest() { engine::Log::SetConsoleEnabled(false); }
  ~AnalyticsLogTest() override { engine::Log::SetConsoleEnabled(true); }
  std::filesystem::path File() const { return std::filesystem::path(dir.path()) / AnalyticsLog::kFileName; }

  testing_support::TempDir dir;
  engine::FakeClock clock;
};

// Keeps the order of the log. Records of other services and records without an event name are
// passed over; a missing service reads as "" and so does not match.
std::vector<std::string> EventsOf(const std::vector<Json>& records, const std::string& service) {
  std::vector<std::string> out;
  for (const Json& r : records)
    if (r.value("service", "") == service && r.contains("event")) out.push_back(r["event"].get<std::string>());
  return out;
}

}  // namespace

TEST_F(AnalyticsLogTest, WritesOneRecordPerLineAndReadsThemBack) {
  AnalyticsLog log(File());
  ASSERT_TRUE(log.Append(Json{{"event", "a"}}));
  ASSERT_TRUE(log.Append(Json{{"event", "b"}}));
  auto records = log.ReadAll();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]["event"], "b");
  // The records went in without a time, so Append must have added it.
  EXPECT_TRUE(records[0].contains("time"));
}

TEST_F(AnalyticsLogTest, ATornLastLineIsSkippedAndClosedOffByTheNextRun) {
  // The second record stops in the middle of a string with no newline, as a run that died while
  // writing would leave it.
  testing_support::WriteFile(File().string(), "{\"event\":\"whole\"}\n{\"event\":\"to");
  engine::LogCapture capture;
  EXPECT_EQ(AnalyticsLog::Read(File()).size(), 1u);
  AnalyticsLog next(File());
  // Append has to end the torn line before it writes. Otherwise the new record would be glued to
  // {"event":"to and lost along with it.
  next.Append(Json{{"event", "after"}});
  auto records = next.ReadAll();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["event"], "whole");
  EXPECT_EQ(records[1]["event"], "after");
  EXPECT_TRUE(capture.Contains("damaged"));
}

TEST_F(AnalyticsLogTest, AppendsFromManyThreadsStayWholeLines) {
  AnalyticsLog log(File());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      // 4 threads times 50 records make 200. Lines mixed together would not parse and would be
      // skipped, so the count would fall short. The order between threads is left open.
      for (int i = 0; i < 50; ++i) log.Append(Json{{"event", "e"}, {"thread", t}, {"i", i}});
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(log.ReadAll().size(), 200u);
}

TEST_F(AnalyticsLogTest, AnalyticsEventsNeedTheDependencyCheckAndCollection) {
  auto log = std::make_shared<AnalyticsLog>(File());
  engine::LocalAnalyticsClient client(clock, log, {0.3, AnalyticsClient::DependencyStatus::Available});
  std::vector<AnalyticsClient::DependencyStatus> results;
  client.CheckAndFixDependenciesAsync([&](AnalyticsClient::DependencyStatus s) { results.push_back(s); });
  // No time has passed of the 0.3 seconds set above, so this poll must not report anything yet.
  client.Poll();
  EXPECT_TRUE(results.empty());
  clock.Advance(0.3);
  client.Poll();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], AnalyticsClient::DependencyStatus::Available);

  // The dependency check has passed but collection is still off, which is enough to drop the
  // event. It is not held back for later either: records[0] below is already "Kept".
  client.LogEvent("Dropped");
  client.SetAnalyticsCollectionEnabled(true);
  client.LogEvent("Kept", Json{{"level", 2}});
  auto records = log->ReadAll();
  EXPECT_EQ(EventsOf(records, "analytics"), std::vector<std::string>{"Kept"});
  EXPECT_EQ(records[0]["params"]["level"], 2);
}

TEST_F(AnalyticsLogTest, DependencyCheckReportsTheConfiguredFailure) {
  auto log = std::make_shared<AnalyticsLog>(File());
  engine::LocalAnalyticsClient client(clock, log);
  client.SetDependencyStatus(AnalyticsClient::DependencyStatus::UnavailableMissing);
  // Starts as the opposite of the expected answer, so a callback that never comes fails the test.
  AnalyticsClient::DependencyStatus got = AnalyticsClient::DependencyStatus::Available;
  client.CheckAndFixDependenciesAsync([&](AnalyticsClient::DependencyStatus s) { got = s; });
  // The client was built with its default delay, which one second has to cover.
  clock.Advance(1);
  client.Poll();
  EXPECT_EQ(got, AnalyticsClient::DependencyStatus::UnavailableMissing);
  EXPECT_STREQ(AnalyticsClient::StatusName(got), "UnavailableMissing");
}

TEST_F(AnalyticsLogTest, SocialEventsWaitForInitialisationAndCarryTheirValue) {
  auto log = std::make_shared<AnalyticsLog>(File());
  engine::LocalSocialEventsClient client(clock, log, {0.5});
  int completions = 0;
  client.Init([&] { ++completions; });
  // Sent before initialisation is complete, so it is dropped rather than queued; the log below
  // holds the later event alone.
  client.LogAppEvent("Early");
  clock.Advance(0.5);
  client.Poll();
  // The second poll shows that the completion callback runs once and not on each poll.
  client.Poll();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(client.IsInitialized());
  client.LogAppEvent("Game_Base_LoginTime", 1.5f);
  auto records = log->ReadAll();
  EXPECT_EQ(EventsOf(records, "social"), std::vector<std::string>{"Game_Base_LoginTime"});
  EXPECT_FLOAT_EQ(records[0]["valueToSum"].get<float>(), 1.5f);
}

TEST_F(AnalyticsLogTest, AttributionKeepsEventsAndOnlyPositiveRevenue) {
  auto log = std::make_shared<AnalyticsLog>(File());
  engine::LocalAttributionClient client(log);
  client.TrackEvent("Ads_InsCount_1");
  engine::AdRevenue revenue;
  revenue.source = "src";
  revenue.amount = 0.25;
  revenue.adUnitId = "unit";
  client.TrackAdRevenue(revenue);
  // An amount of zero leaves no record, so the log ends with two: the event and the 0.25 revenue.
  revenue.amount = 0;
  client.TrackAdRevenue(revenue);
  // Every ordered comparison with NaN is false, so a test for "zero or less" would let it through;
  // only a test for "greater than zero" keeps it out.
  revenue.amount = std::numeric_limits<double>::quiet_NaN();
  client.TrackAdRevenue(revenue);
  auto records = log->ReadAll();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["event"], "Ads_InsCount_1");
  // The test sets no currency, so this is the default.
  EXPECT_EQ(records[1]["adRevenue"]["currency"], "USD");
  EXPECT_DOUBLE_EQ(records[1]["adRevenue"]["amount"].get<double>(), 0.25);
}

TEST(LocalAdNetworkSettings, InvalidTimesAndOutcomesFallBackToDefaults) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture capture;
  engine::LocalAdNetworkSettings s;
  s.loadDelaySeconds = -1;
  s.showSeconds = std::numeric_limits<double>::infinity();
  // 7 is cast in to get a value that names no outcome; it must fall back to Fill.
  s.interstitialOutcome = static_cast<engine::LocalAdNetworkSettings::LoadOutcome>(7);
  // A valid value among invalid ones has to survive, since each field falls back on its own.
  s.rewardedOutcome = engine::LocalAdNetworkSettings::LoadOutcome::NoFill;
  auto c = s.ToConfig();
  EXPECT_EQ(c.loadDelaySeconds, 2.0);
  EXPECT_EQ(c.showSeconds, 5.0);
  EXPECT_EQ(c.interstitialOutcome, engine::LocalAdNetworkSettings::LoadOutcome::Fill);
  EXPECT_EQ(c.rewardedOutcome, engine::LocalAdNetworkSettings::LoadOutcome::NoFill);
  EXPECT_TRUE(capture.Contains("loadDelaySeconds"));
  engine::Log::SetConsoleEnabled(true);
}

TEST(ServiceClients, TheDefaultAdvertClientFollowsItsSettingsRecord) {
  engine::Log::SetConsoleEnabled(false);
  testing_support::TempDir assets;
  testing_support::WriteFile(assets.File("settings/LocalAdNetworkSettings.json"),
                             R"({"loadDelaySeconds": 1.5, "interstitialOutcome": "NoFill"})");
  // The asset root is shared by the process, so the old one is kept for the end of the test.
  std::string savedRoot = engine::Assets::Root();
  engine::Assets::SetRoot(assets.path());
  // Both steps are needed before Ads() is called: the cache could still hold settings from the old
  // root, and an existing client would keep the config it was made with.
  engine::Assets::ClearCache();
  engine::ServiceClients::Reset();
  auto local = std::dynamic_pointer_cast<engine::LocalAdMediationClient>(engine::ServiceClients::Ads());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->config().loadDelaySeconds, 1.5);
  EXPECT_EQ(local->config().interstitialOutcome, engine::LocalAdMediationClient::LoadOutcome::NoFill);
  EXPECT_EQ(engine::ServiceClients::Ads(), local);  // one client for the whole run
  // Lets go of the client built from the temporary settings before the old root returns.
  engine::ServiceClients::Reset();
  engine::Assets::SetRoot(savedRoot);
  engine::Assets::ClearCache();
  engine::Log::SetConsoleEnabled(true);
}

TEST(ServiceClients, TheAdvertClientRunsOnTheClockItIsGiven) {
  engine::Log::SetConsoleEnabled(false);
  engine::FakeClock frames;
  engine::ServiceClients::Reset();
  // Set after Reset and before the first Ads(), so the new client starts on this clock. The clock
  // is passed by pointer and has to stay alive while it is in use.
  engine::ServiceClients::UseAdsClock(&frames);
  auto ads = engine::ServiceClients::Ads();
  auto local = std::dynamic_pointer_cast<engine::LocalAdMediationClient>(ads);
  ASSERT_NE(local, nullptr);
  ads->Initialize("key");
  // Gives initialisation time to finish; the poll after it completes the step before an advert is
  // loaded.
  frames.Advance(1);
  ads->Poll();
  ads->LoadInterstitial("unit");
  // The delay is read from the config, so the test holds whatever the settings say. The extra 0.1
  // keeps it off the exact boundary.
  frames.Advance(local->config().loadDelaySeconds + 0.1);
  ads->Poll();
  ASSERT_TRUE(ads->IsInterstitialReady("unit"));
  ads->ShowInterstitial("unit");
  EXPECT_TRUE(local->IsShowing());
  // Only the given clock ends the advert, however long the wall clock takes.
  frames.Advance(local->config().showSeconds + 0.1);
  ads->Poll();
  EXPECT_FALSE(local->IsShowing());
  // Takes the pointer back before frames goes out of scope.
  engine::ServiceClients::UseAdsClock(nullptr);
  engine::ServiceClients::Reset();
  engine::Log::SetConsoleEnabled(true);
}

TEST(ServiceClients, TheSocialAndAnalyticsClientsComeUpOnTheAdvertClock) {
  engine::Log::SetConsoleEnabled(false);
  engine::FakeClock frames;
  engine::ServiceClients::Reset();
  engine::ServiceClients::UseAdsClock(&frames);
  auto social = engine::ServiceClients::Social();
  auto analytics = engine::ServiceClients::Analytics();
  bool socialUp = false, analyticsUp = false;
  social->Init([&socialUp] { socialUp = true; });
  analytics->CheckAndFixDependenciesAsync([&analyticsUp](engine::AnalyticsClient::DependencyStatus) { analyticsUp = true; });
  // One call polls both clients. With the clock still at its start, neither may finish.
  engine::ServiceClients::Poll();
  EXPECT_FALSE(socialUp);
  EXPECT_FALSE(analyticsUp);
  // Game time alone brings them up: next to no wall time passes here.
  frames.Advance(5);
  engine::ServiceClients::Poll();
  EXPECT_TRUE(socialUp);
  EXPECT_TRUE(social->IsInitialized());
  EXPECT_TRUE(analyticsUp);
  engine::ServiceClients::UseAdsClock(nullptr);
  engine::ServiceClients::Reset();
  engine::Log::SetConsoleEnabled(true);
}
