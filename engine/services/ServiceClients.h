#pragma once
// The process-wide service clients the game talks to; the local implementations unless others are installed.
#include <memory>

#include "engine/services/AdMediationClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/SocialEventsClient.h"

namespace engine {

class Clock;

class ServiceClients {
 public:
  // Created on first use on the real clock, writing to the analytics log of the data folder; the advert
  // client takes its behaviour from the LocalAdNetworkSettings record when there is one.
  static std::shared_ptr<AdMediationClient> Ads();
  static std::shared_ptr<AnalyticsClient> Analytics();
  static std::shared_ptr<SocialEventsClient> Social();
  static std::shared_ptr<AttributionClient> Attribution();

  // Installs a client (tests install local ones on a fake clock); nullptr goes back to the default.
  static void SetAds(std::shared_ptr<AdMediationClient> client);
  static void SetAnalytics(std::shared_ptr<AnalyticsClient> client);
  static void SetSocial(std::shared_ptr<SocialEventsClient> client);
  static void SetAttribution(std::shared_ptr<AttributionClient> client);
  // The clock the local advert, analytics and social clients are made on from now on (nullptr: the real one).
  // A headless run of fixed frames passes its game time, so adverts end and the services come up after
  // their seconds of game time.
  static void UseAdsClock(const Clock* clock);
  // Forgets every client.
  static void Reset();

  // Lets every client that exists deliver its due notifications; main thread only.
  static void Poll();
};

}  // namespace engine
