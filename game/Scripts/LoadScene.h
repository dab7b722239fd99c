#pragma once
// The first scene's loader: loads the main menu in the background and holds the switch until an interstitial
// is ready or 10 seconds pass, showing a progress bar and percentage meanwhile.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class LoadScene : public engine::Component {
 public:
  CD_COMPONENT(LoadScene, engine::Component)

  static constexpr int kMenuBuildIndex = 1;
  static constexpr float kHoldSeconds = 10;   ///< s of game time the switch waits at most
  static constexpr float kShownRate = 0.5f;   ///< shown progress per second while held
  static constexpr float kShownLimit = 0.9f;  ///< shown progress stops here while held

  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::Text> loadText;
  CD_FIELDS(loadingBar, loadText)

  std::shared_ptr<engine::AsyncOperation> loadOperation;
  bool switchReleased = false;
  float shownProgress = 0;

  void Start() override;
  void Update() override;
  engine::Routine WaitForInterstitialOrTimeout();

 private:
  void Show(float progress);
};
