/*
 * Loads the next scene in the background while keeping it from activating. A routine started in
 * Start checks the advert wrapper each frame, then sets switchReleased and allows activation.
 * Update reads that flag to choose between a timed progress value and the operation's own.
 */
#include "game/Scripts/LoadScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"

CD_REGISTER(LoadScene)

void LoadScene::Start() {
  loadOperation = world().LoadSceneAsync(kMenuBuildIndex);
  loadOperation->allowSceneActivation = false;
  StartRoutine(WaitForInterstitialOrTimeout());
}

engine::Routine LoadScene::WaitForInterstitialOrTimeout() {
  float start = engine::Time::time();
  bool ready = false;
  while (engine::Time::time() - start < kHoldSeconds) {
    // No wrapper yet counts as no advert; the time limit still releases the switch.
    MaxAdsUtil* ads = MaxAdsUtil::Instance.get();
    if (ads && ads->IsInterstitialReady()) {
      ready = true;
      break;
    }
    co_await engine::NextFrame();
  }
  switchReleased = true;
  engine::Log::InfoText(ready ? "广告加载完成，开始播放" : "等待超时，直接跳转");
  if (loadOperation) loadOperation->allowSceneActivation = true;
}

void LoadScene::Update() {
  if (!switchReleased) {
    // At 0.5 per second the bar reaches its 0.9 cap after 1.8 seconds and then stands still until
    // the release.
    shownProgress = std::clamp(shownProgress + engine::Time::deltaTime() * kShownRate, 0.0f, kShownLimit);
    Show(shownProgress);
    return;
  }
  // The real progress takes over here, so the bar may jump from the timed value.
  if (loadOperation && !loadOperation->isDone) Show(loadOperation->progress);
}

void LoadScene::Show(float progress) {
  if (engine::Slider* bar = loadingBar.get()) bar->SetValue(progress);
  // Whole percent, halves rounded away from zero.
  if (engine::Text* label = loadText.get()) label->text = std::to_string(std::lround(progress * 100.0)) + "%";
}
