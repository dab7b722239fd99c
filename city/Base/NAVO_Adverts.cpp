/*
 * Forwards advert requests to the service plugged in at the moment, held as a plain pointer that
 * is not owned.
 */
#include "city/Base/NAVO_Adverts.h"

namespace {
NAVO_Adverts::Service* g_service = nullptr;
}

void NAVO_Adverts::SetService(Service* service) { g_service = service; }
NAVO_Adverts::Service* NAVO_Adverts::GetService() { return g_service; }

void NAVO_Adverts::PlayRewardAds(std::function<void()> onReward, const std::string& placement) {
  if (g_service) g_service->PlayRewardAds(std::move(onReward), placement);
}

// With no service plugged in onClosed is dropped uncalled, so game flow must not depend on it.
void NAVO_Adverts::PlayInterstitialAds(std::function<void()> onClosed) {
  if (g_service) g_service->PlayInterstitialAds(std::move(onClosed));
}

bool NAVO_Adverts::IsInterstitialReady() { return g_service && g_service->IsInterstitialReady(); }
