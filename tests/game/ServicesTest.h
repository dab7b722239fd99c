/*
 * Runs service code on simulated time, so a delay of seconds costs a test none. The constructor
 * points the process-wide entry points at objects the fixture owns, and the destructor undoes this
 * before those objects die. A test adds components to `world`, moves time with Tick or Run, and
 * then reads what the services recorded. The clients share one analytics log, so events sent to
 * different services can be told apart by the service name in each record.
 */
#pragma once
// Fixture of the game's service tests: a fresh world, data folder and store, the local service clients and
// the one-shot timers on one fake clock, and the advert settings record.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LocalAdMediationClient.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/LocalAttributionClient.h"
#include "engine/services/LocalSocialEventsClient.h"
#include "engine/services/ServiceClients.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/FakeClock.h"
#include "engine/tasks/MainThreadQueue.h"
#include "engine/tasks/OneShotTimers.h"
#include "game/Scripts/Ads/AdMediationSettings.h"
#include "game/Scripts/FirebaseInit.h"
#include "game/Scripts/TimerManager.h"
#include "support/Harness.h"

namespace game_tests {

constexpr const char* kTestKey =
    "test_sdk_key_0123456789_abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456";
constexpr const char* kRewardUnit = "a1b2c3d4e5f60718";
constexpr const char* kInterstitialUnit = "0f1e2d3c4b5a6978";

// Delays of the local clients, in seconds of the fake clock. With these defaults an advert is
// ready after 0.5 + 2 = 2.5 seconds and has finished 5 seconds after it is shown; tests choose
// their Run lengths from these sums.
struct ServiceTimes {
  double adInitSeconds = 0.5;
  double adLoadSeconds = 2;
  double adShowSeconds = 5;
  double analyticsCheckSeconds = 0.3;
  double socialInitSeconds = 0.5;
};

class ServicesTest : public ::testing::Test {
 protected:
  // The member initialisers, including the one creating `world`, run before this body, so the
  // world exists before any client is installed. Components that look up a service belong in the
  // test itself, after everything here is set.
  explicit ServicesTest(ServiceTimes times = {}) : timers(clock, engine::OneShotTimers::Drive::Polled) {
    engine::Log::SetConsoleEnabled(false);
    setenv("CITYDRIVE_DATA_DIR", data.path().c_str(), 1);
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    // The queue is shared by the whole process; work left in it would otherwise run in this test's
    // first Tick.
    engine::MainThreadQueue::Shared().Clear();
    TimerManager::UseTimers(&timers);
    FirebaseInit::SetClock(&clock);
    analyticsLog = std::make_shared<engine::AnalyticsLog>(std::filesystem::path(data.path()) / "analytics.log");

    engine::LocalAdMediationClient::Config ad;
    ad.initDelaySeconds = times.adInitSeconds;
    ad.loadDelaySeconds = times.adLoadSeconds;
    ad.showSeconds = times.adShowSeconds;
    ads = std::make_shared<engine::LocalAdMediationClient>(clock, ad);
    analytics = std::make_shared<engine::LocalAnalyticsClient>(
        clock, analyticsLog,
        engine::LocalAnalyticsClient::Config{times.analyticsCheckSeconds,
                                             engine::AnalyticsClient::DependencyStatus::Available});
    social = std::make_shared<engine::LocalSocialEventsClient>(
        clock, analyticsLog, engine::LocalSocialEventsClient::Config{times.socialInitSeconds});
    engine::ServiceClients::SetAds(ads);
    engine::ServiceClients::SetAnalytics(analytics);
    engine::ServiceClients::SetSocial(social);
    engine::ServiceClients::SetAttribution(std::make_shared<engine::LocalAttributionClient>(analyticsLog));
    SetAdSettings(kTestKey, kRewardUnit, kInterstitialUnit);
  }
  // The world goes first, while the timers, clock and clients its components may use are still
  // installed. The static pointers to `timers` and `clock` are cleared next, since both members
  // are destroyed once this body ends.
  ~ServicesTest() override {
    world.reset();
    TimerManager::UseTimers(nullptr);
    FirebaseInit::SetClock(nullptr);
    engine::ServiceClients::Reset();
    engine::MainThreadQueue::Shared().Clear();
    engine::KeyValueStore::ResetShared();
    engine::Assets::ClearCache();
    engine::Log::SetConsoleEnabled(true);
  }

  // Clearing the asset cache first lets a test call this again with other values and have the new
  // record found in place of the old.
  void SetAdSettings(const std::string& key, const std::string& reward, const std::string& interstitial) {
    engine::Assets::ClearCache();
    auto s = std::make_shared<AdMediationSettings>();
    s->sdkKey = key;
    s->rewardedUnitId = reward;
    s->interstitialUnitId = interstitial;
    s->bannerUnitId = "banner-placeholder";
    engine::Assets::Add<AdMediationSettings>("AdMediationSettings", s);
  }

  // One frame after `seconds` pass on the fake clock: due timers fire, their hand-offs run on this (main)
  // thread, then the frame lets the clients deliver their notifications.
  void Tick(double seconds = 0, float frameSeconds = 0.02f) {
    // The order lets a timer that falls due be fired, handed over and seen by the world within one
    // Tick. The two times are separate: Tick(5) moves the fake clock 5 seconds but the game by a
    // 0.02 second frame.
    clock.Advance(seconds);
    timers.Poll();
    engine::MainThreadQueue::Shared().Drain();
    world->Step(frameSeconds);
  }
  // Moves the fake clock and game time together in frames of `step` seconds; a quarter second keeps the sums
  // exact.
  void Run(double seconds, double step = 0.25) {
    // The small margin prevents an extra frame from rounding: ten steps of 0.1 add up to slightly
    // less than 1. A length that is no multiple of the step is rounded up, so Run(0.3) takes two
    // frames and moves 0.5 seconds.
    for (double t = 0; t < seconds - 1e-9; t += step) Tick(step, static_cast<float>(step));
  }

  std::vector<engine::Json> Records() const { return analyticsLog->ReadAll(); }
  std::vector<std::string> EventsTo(const std::string& service) const {
    std::vector<std::string> out;
    for (const auto& r : Records())
      if (r.value("service", "") == service && r.contains("event")) out.push_back(r["event"].get<std::string>());
    return out;
  }
  int Count(const std::vector<std::string>& events, const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e == name;
    return n;
  }

  // Declaration order matters: the folder outlives what is kept in it, and `clock` must exist
  // before `timers`, which is built on it.
  testing_support::TempDir data;
  engine::LogCapture log;
  engine::FakeClock clock;
  engine::OneShotTimers timers;
  std::shared_ptr<engine::AnalyticsLog> analyticsLog;
  std::shared_ptr<engine::LocalAdMediationClient> ads;
  std::shared_ptr<engine::LocalAnalyticsClient> analytics;
  std::shared_ptr<engine::LocalSocialEventsClient> social;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

}  // namespace game_tests
