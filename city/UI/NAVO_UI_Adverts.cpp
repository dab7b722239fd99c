/*
 * Keeps the two advert requests that the upper layer installs and forwards the panels' calls to
 * them. A reward request without an installed handler is dropped, so its reward does not run. An
 * interstitial request has a second way: it searches the loaded scenes, inactive objects included,
 * for a wrapper component and calls it by name.
 */
#include "city/UI/NAVO_UI_Adverts.h"

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

NAVO_UI_Adverts::RewardRequest& Rewarded() {
  static NAVO_UI_Adverts::RewardRequest r;
  return r;
}
NAVO_UI_Adverts::InterstitialRequest& Interstitial() {
  static NAVO_UI_Adverts::InterstitialRequest r;
  return r;
}

}  // namespace

// Replaces both requests together; an empty interstitial request brings the search of the scenes
// back into use.
void NAVO_UI_Adverts::Install(RewardRequest rewarded, InterstitialRequest interstitial) {
  Rewarded() = std::move(rewarded);
  Interstitial() = std::move(interstitial);
}

void NAVO_UI_Adverts::PlayReward(Reward reward, const std::string& placement) {
  if (Rewarded()) Rewarded()(std::move(reward), placement);
}

void NAVO_UI_Adverts::PlayInterstitial() {
  if (Interstitial()) {
    Interstitial()();
    return;
  }
  // Not installed: a wrapper in the scene may still take the request by its method name.
  engine::World* world = engine::World::CurrentOrNull();
  // Without a world there is no scene to search, and the request is dropped.
  if (!world) return;
  for (engine::Scene* scene : world->loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == "MaxAdsUtil") {
          c->CallMethod("PlayInterstitial");
          return;
        }
}
