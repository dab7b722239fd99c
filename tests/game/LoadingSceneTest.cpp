#include <gtest/gtest.h>

#include <string>

#include "ServicesTest.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"
#include "game/Scripts/LoadScene.h"

using game_tests::ServicesTest;

namespace {

// The shipped loading scene at build index 0 with the menu placeholder at 1; frames of 0.1 s.
class LoadingSceneTest : public ServicesTest {
 protected:
  LoadingSceneTest() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    world->SetBuildList({"Loading", "MainMenu"});
  }
  LoadScene* Loader() const { return world->FindObjectOfType<LoadScene>(); }
  std::string Label() const { return Loader()->loadText->text; }
  float Bar() const { return Loader()->loadingBar->value(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Tick(0.1, 0.1f);
  }
  int Released() const { return log.Count("广告加载完成，开始播放") + log.Count("等待超时，直接跳转"); }
};

}  // namespace

TEST_F(LoadingSceneTest, NoInterstitialHoldsTheMenuFor10SecondsAt90Percent) {
  ads->SetLoadOutcome(engine::AdInfo::Format::Interstitial, engine::LocalAdMediationClient::LoadOutcome::NoFill);
  ASSERT_NE(world->LoadSceneNow(0), nullptr);
  ASSERT_NE(Loader(), nullptr);
  ASSERT_TRUE(Loader()->loadingBar);
  ASSERT_TRUE(Loader()->loadText);
  // Image's own "type" field shares its name with the record's type key; that clash is the toolkit's.
  for (const auto& line : log.lines()) {
    if (line.text.find(".Image.type:") == std::string::npos) {
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
  }
  Frames(9);
  EXPECT_EQ(Label(), "45%");
  Frames(9);  // 1.8 s
  EXPECT_EQ(Label(), "90%");
  EXPECT_FLOAT_EQ(Bar(), 0.9f);
  Frames(80);  // 9.7 s after the first frame
  EXPECT_EQ(Label(), "90%");
  EXPECT_FALSE(Loader()->switchReleased);
  EXPECT_EQ(Loader()->loadOperation->progress, 0.9f);  // loaded, held back
  EXPECT_EQ(world->activeScene().name(), "Loading");
  Frames(4);
  EXPECT_EQ(log.Count("等待超时，直接跳转"), 1);
  EXPECT_EQ(Released(), 1);
  EXPECT_EQ(world->activeScene().name(), "MainMenu");
  // The advert wrapper came along to the menu.
  ASSERT_TRUE(MaxAdsUtil::Instance);
}

TEST_F(LoadingSceneTest, TheFirstReadyInterstitialReleasesTheSwitch) {
  ASSERT_NE(world->LoadSceneNow(0), nullptr);
  // The wrapper initialises after 0.5 s and the interstitial loads 2 s later.
  Frames(24);
  EXPECT_FALSE(Loader()->switchReleased);
  EXPECT_EQ(Label(), "90%");
  Frames(2);
  EXPECT_EQ(log.Count("广告加载完成，开始播放"), 1);
  Frames(3);
  EXPECT_EQ(Released(), 1);
  EXPECT_EQ(world->activeScene().name(), "MainMenu");
  ASSERT_TRUE(MaxAdsUtil::Instance);
  EXPECT_TRUE(MaxAdsUtil::Instance->IsInterstitialReady());  // the menu opens with an advert to show
}

TEST_F(LoadingSceneTest, AnInterstitialReadyAtStartShowsRealProgressFromTheFirstFrame) {
  world->CreateObject("Ads").AddComponent<MaxAdsUtil>();
  Run(2.5, 0.25);
  ASSERT_TRUE(MaxAdsUtil::Instance->IsInterstitialReady());
  // Kept across the switch so the test can still read them after it.
  auto& loaderObject = world->CreateObject("Loader");
  world->DontDestroyOnLoad(loaderObject);
  LoadScene& loader = loaderObject.AddComponent<LoadScene>();
  auto& label = loaderObject.CreateChild("Label").AddComponent<engine::Text>();
  loader.loadText = &label;
  Frames(1);
  EXPECT_TRUE(loader.switchReleased);
  EXPECT_EQ(label.text, "0%");  // the operation's own progress, not the held 5 %
  Frames(1);
  EXPECT_EQ(label.text, "90%");
  EXPECT_EQ(log.Count("广告加载完成，开始播放"), 1);
  EXPECT_EQ(log.Count("等待超时，直接跳转"), 0);
}

TEST_F(LoadingSceneTest, WithoutAnAdvertWrapperTheTimeLimitStillReleases) {
  LoadScene& loader = world->CreateObject("Loader").AddComponent<LoadScene>();
  Frames(99);
  EXPECT_FALSE(loader.switchReleased);
  Frames(3);
  EXPECT_TRUE(log.Contains("等待超时，直接跳转"));
}
