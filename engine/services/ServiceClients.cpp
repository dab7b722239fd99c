/*
 * Keeps one lazily built client per service in a process-wide registry and hands out shared
 * pointers to it. A getter fills its slot on the first call, and later calls return the same
 * object until a setter or Reset changes the slot. UseAdsClock affects only clients built
 * afterwards, so it has to run before the first getter. Poll copies the pointers out under the
 * lock and drives the clients without it.
 */
#include "engine/services/ServiceClients.h"

#include <mutex>

#include "engine/services/AnalyticsLog.h"
#include "engine/services/LocalAdMediationClient.h"
#include "engine/services/LocalAdNetworkSettings.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/LocalAttributionClient.h"
#include "engine/services/LocalSocialEventsClient.h"
#include "engine/tasks/SteadyClock.h"

namespace engine {

namespace {

// An empty pointer means "not built yet". The mutex covers the slots and the clock pointer, so
// ClockOf is called with it held.
struct Registry {
  std::mutex mutex;
  std::shared_ptr<AdMediationClient> ads;
  std::shared_ptr<AnalyticsClient> analytics;
  std::shared_ptr<SocialEventsClient> social;
  std::shared_ptr<AttributionClient> attribution;
  // Borrowed, not owned: the clock must outlive the clients made on it, because they are handed a
  // reference.
  const Clock* adsClock = nullptr;
};

Registry& Clients() {
  static Registry registry;
  return registry;
}

// The clients start up on the clock they are given: in a fast headless run a service that comes up after
// its half second of wall time would miss its first minutes of game time.
const Clock& ClockOf(const Registry& r) {
  return r.adsClock ? *r.adsClock : static_cast<const Clock&>(SteadyClock::Shared());
}

}  // namespace

std::shared_ptr<AdMediationClient> ServiceClients::Ads() {
  Registry& r = Clients();
  std::lock_guard lock(r.mutex);
  if (!r.ads) {
    LocalAdMediationClient::Config config;
    // With no settings record the default Config stays in force. The registry mutex is held here
    // and is not recursive, so loading the record must not call back into ServiceClients.
    if (auto settings = Assets::Settings<LocalAdNetworkSettings>()) config = settings->ToConfig();
    r.ads = std::make_shared<LocalAdMediationClient>(ClockOf(r), config);
  }
  return r.ads;
}

std::shared_ptr<AnalyticsClient> ServiceClients::Analytics() {
  Registry& r = Clients();
  std::lock_guard lock(r.mutex);
  if (!r.analytics) r.analytics = std::make_shared<LocalAnalyticsClient>(ClockOf(r), AnalyticsLog::Shared());
  return r.analytics;
}

std::shared_ptr<SocialEventsClient> ServiceClients::Social() {
  Registry& r = Clients();
  std::lock_guard lock(r.mutex);
  if (!r.social) r.social = std::make_shared<LocalSocialEventsClient>(ClockOf(r), AnalyticsLog::Shared());
  return r.social;
}

std::shared_ptr<AttributionClient> ServiceClients::Attribution() {
  Registry& r = Clients();
  std::lock_guard lock(r.mutex);
  // Takes no clock, so UseAdsClock has no effect on this client, and Poll does not visit it
  // either.
  if (!r.attribution) r.attribution = std::make_shared<LocalAttributionClient>(AnalyticsLog::Shared());
  return r.attribution;
}

// Only the slot changes: code that still holds the old client keeps it alive and goes on using it.
void ServiceClients::SetAds(std::shared_ptr<AdMediationClient> client) {
  std::lock_guard lock(Clients().mutex);
  Clients().ads = std::move(client);
}

void ServiceClients::UseAdsClock(const Clock* clock) {
  std::lock_guard lock(Clients().mutex);
  Clients().adsClock = clock;
}

void ServiceClients::SetAnalytics(std::shared_ptr<AnalyticsClient> client) {
  std::lock_guard lock(Clients().mutex);
  Clients().analytics = std::move(client);
}

void ServiceClients::SetSocial(std::shared_ptr<SocialEventsClient> client) {
  std::lock_guard lock(Clients().mutex);
  Clients().social = std::move(client);
}

void ServiceClients::SetAttribution(std::shared_ptr<AttributionClient> client) {
  std::lock_guard lock(Clients().mutex);
  Clients().attribution = std::move(client);
}

// The clock pointer survives, so clients built after a Reset still run on the clock last given to
// UseAdsClock.
void ServiceClients::Reset() {
  Registry& r = Clients();
  std::lock_guard lock(r.mutex);
  r.ads.reset();
  r.analytics.reset();
  r.social.reset();
  r.attribution.reset();
}

void ServiceClients::Poll() {
  std::shared_ptr<AdMediationClient> ads;
  std::shared_ptr<AnalyticsClient> analytics;
  std::shared_ptr<SocialEventsClient> social;
  {
    Registry& r = Clients();
    std::lock_guard lock(r.mutex);
    // Reading the slots directly, not through the getters, keeps Poll from creating clients. The
    // copies also keep a client alive when one of its own callbacks calls Reset or a setter.
    ads = r.ads;
    analytics = r.analytics;
    social = r.social;
  }
  // Outside the lock: notifications may reach for the clients again.
  if (analytics) analytics->Poll();
  if (social) social->Poll();
  if (ads) ads->Poll();
}

}  // namespace engine
