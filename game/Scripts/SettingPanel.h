#pragma once
// The settings panel: the on-screen control layout (three, stepped with two arrows) and a music slider,
// kept in the key-value store.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class SettingPanel : public engine::Component {
 public:
  CD_COMPONENT(SettingPanel, engine::Component)

  static constexpr const char* kControlKey = "ControlUI";
  static constexpr const char* kMusicKey = "MusicVolume";
  static constexpr float kDefaultMusicVolume = 0.35f;

  engine::Ref<engine::Slider> VolumeSlider;
  engine::Ref<engine::Button> ControlLeftBtn, ControlRightBtn;
  engine::Ref<engine::Image> ControlBg;
  std::vector<std::shared_ptr<engine::Sprite>> ControlSprites;  ///< one per layout

  CD_FIELDS(VolumeSlider, ControlLeftBtn, ControlRightBtn, ControlBg, ControlSprites)

  using OptionsChanged = std::function<void()>;
  static inline engine::Event<> OnOptionsChanged;  ///< for subscribers only; nothing raises it

  // The stored layout, 0..2 (a stored value outside that range reads as the nearest end).
  static int ControlLayout();
  void updateControlUI();
  void OnClickControlRight();
  void OnClickControlLeft();
  void SetMusicVolume(engine::Slider* slider);
  void OnMusicSlider(float) { SetMusicVolume(VolumeSlider.get()); }
  void OnClickClose() {}
  void OnClickOK() {}

  CD_METHODS(OnClickControlRight, OnClickControlLeft, OnMusicSlider, OnClickClose, OnClickOK)

  void OnEnable() override;
};
