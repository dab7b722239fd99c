/*
 * Passes advert requests from the screens to hooks that another layer fills in. A rewarded advert
 * needs both its play hook and a ready hook that answers true, while an interstitial is handed on
 * without asking whether one is ready.
 */
#include "city/UI/NAVO_Adverts.h"

#include "engine/math/Random.h"

// Built on first use, so it exists even for a caller that fills it during static start-up.
NAVO_Adverts::RewardHook& NAVO_Adverts::rewardHook() {
  static RewardHook hook;
  return hook;
}

NAVO_Adverts::InterstitialHook& NAVO_Adverts::interstitialHook() {
  static InterstitialHook hook;
  return hook;
}

NAVO_Adverts::ReadyHook& NAVO_Adverts::rewardReadyHook() {
  static ReadyHook hook;
  return hook;
}

NAVO_Adverts::ReadyHook& NAVO_Adverts::interstitialReadyHook() {
  static ReadyHook hook;
  return hook;
}

bool NAVO_Adverts::IsInterstitialReady() {
  ReadyHook& ready = interstitialReadyHook();
  return ready && ready();
}

bool NAVO_Adverts::PlayRewardAds(std::function<void()> reward, const std::string& placement,
                                 std::function<void()> skipped) {
  RewardHook& h = rewardHook();
  ReadyHook& ready = rewardReadyHook();
  // On false neither callback is kept or run, so the caller itself must handle the case of no
  // advert.
  if (!h || !ready || !ready()) return false;
  h(std::move(reward), placement, std::move(skipped));
  return true;
}

// With no hook set `closed` never runs, so no step the game depends on may wait for it alone.
void NAVO_Adverts::PlayInterstitialAds(std::function<void()> closed) {
  if (InterstitialHook& h = interstitialHook()) h(std::move(closed));
}

void NAVO_Adverts::MaybePlayInterstitial() {
  if (engine::Random::Shared().value() >= 0.5f) PlayInterstitialAds();
}
