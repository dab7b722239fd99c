/*
 * Turns the settings asset into a Config for the advert client, replacing unusable values one by
 * one so that a single bad field does not discard the rest.
 */
#include "engine/services/LocalAdNetworkSettings.h"

#include <cmath>

#include "engine/core/Log.h"

CD_REGISTER(engine::LocalAdNetworkSettings)

namespace engine {

namespace {

double Checked(double value, double fallback, const char* field) {
  // Zero is allowed and makes a delay end at the next Poll. A NaN or infinite delay would give a
  // due time that the clock never reaches, leaving a load or an advert pending without end.
  if (std::isfinite(value) && value >= 0) return value;
  Log::Warning("LocalAdNetworkSettings: {} must be a finite value of 0 or more; using {}", field, fallback);
  return fallback;
}

LocalAdNetworkSettings::LoadOutcome CheckedOutcome(LocalAdNetworkSettings::LoadOutcome value, const char* field) {
  // An enum can hold a number that none of its names has, so the check is made on the integer. The
  // bound 2 is Fail and has to grow with any outcome added after it.
  int v = static_cast<int>(value);
  if (v >= 0 && v <= 2) return value;
  Log::Warning("LocalAdNetworkSettings: {} is not Fill, NoFill or Fail; using Fill", field);
  return LocalAdNetworkSettings::LoadOutcome::Fill;
}

}  // namespace

LocalAdMediationClient::Config LocalAdNetworkSettings::ToConfig() const {
  // Supplies the fallbacks, which are therefore the defaults of Config and not those written in
  // the asset class.
  LocalAdMediationClient::Config d;
  LocalAdMediationClient::Config c;
  c.initDelaySeconds = Checked(initDelaySeconds, d.initDelaySeconds, "initDelaySeconds");
  c.loadDelaySeconds = Checked(loadDelaySeconds, d.loadDelaySeconds, "loadDelaySeconds");
  c.showSeconds = Checked(showSeconds, d.showSeconds, "showSeconds");
  c.rewardedRevenue = Checked(rewardedRevenue, d.rewardedRevenue, "rewardedRevenue");
  c.interstitialRevenue = Checked(interstitialRevenue, d.interstitialRevenue, "interstitialRevenue");
  c.bannerRevenue = Checked(bannerRevenue, d.bannerRevenue, "bannerRevenue");
  c.networkName = networkName;
  c.rewardedOutcome = CheckedOutcome(rewardedOutcome, "rewardedOutcome");
  c.interstitialOutcome = CheckedOutcome(interstitialOutcome, "interstitialOutcome");
  c.bannerOutcome = CheckedOutcome(bannerOutcome, "bannerOutcome");
  c.failDisplay = failDisplay;
  return c;
}

}  // namespace engine
