// The framework's panels reach the advert wrapper through the bridge this layer installs.
#include <gtest/gtest.h>

#include <string>

#include "ServicesTest.h"
#include "city/UI/NAVO_Adverts.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"

using game_tests::ServicesTest;

TEST_F(ServicesTest, PanelsBelowThisLayerGetRewardedAdvertsAndInterstitials) {
  // No wrapper yet: nothing is shown and the reward never runs.
  int rewards = 0;
  EXPECT_FALSE(NAVO_Adverts::PlayRewardAds([&] { ++rewards; }, "4"));
  NAVO_Adverts::PlayInterstitialAds();

  world->CreateObject("Analytics").AddComponent<FirebaseInit>();
  MaxAdsUtil& w = world->CreateObject("Ads").AddComponent<MaxAdsUtil>();
  Run(2.5);
  ASSERT_TRUE(w.IsRewardReady());
  EXPECT_TRUE(NAVO_Adverts::PlayRewardAds([&] { ++rewards; }, "4"));
  Run(5.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Count(EventsTo("analytics"), "Ads_Reward_Play_4"), 1);

  ASSERT_TRUE(w.IsInterstitialReady());
  NAVO_Adverts::PlayInterstitialAds();
  Run(5.5);
  EXPECT_EQ(w.interstitialAdWatchCount, 1);
}
