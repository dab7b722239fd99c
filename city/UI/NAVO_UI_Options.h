#pragma once
// The options panel: four graphics quality buttons, sound and music volume sliders, and the settings and
// controls tabs (controls only where there is a keyboard, i.e. not on a mobile platform).
#include "city/Base/ANAVO_Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "vehicle/Event/VEKO_EventList.h"

class NAVO_UI_Options : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_Options, ANAVO_Component)

  engine::Ref<engine::SceneObject> settings;
  engine::Ref<engine::SceneObject> controls;
  engine::Ref<engine::Button> lowQualityButton, medQualityButton, highQualityButton, ultraQualityButton;
  engine::Ref<engine::SceneObject> controlsButton;
  engine::Ref<engine::Slider> audioSlider, musicSlider;

  CD_FIELDS(settings, controls, lowQualityButton, medQualityButton, highQualityButton, ultraQualityButton,
            controlsButton, audioSlider, musicSlider)

  // The platform query; the desktop build is not mobile.
  static inline bool isMobilePlatform = false;

  void SetAudioVolume(engine::Slider* slider);
  void SetMusicVolume(engine::Slider* slider);
  // 0..3; a level the quality table lacks is refused by the engine and changes nothing.
  void SetQualityLevel(int level);
  void OpenPanel(engine::SceneObject* activePanel);
  void CheckQualityButtons();
  void CheckAudioSliders();

  // Bound to the sliders' change lists and the tab buttons.
  void OnAudioSlider(float) { SetAudioVolume(audioSlider.get()); }
  void OnMusicSlider(float) { SetMusicVolume(musicSlider.get()); }
  void OpenSettings() { OpenPanel(settings.get()); }
  void OpenControls() { OpenPanel(controls.get()); }

  CD_METHODS(SetQualityLevel, OnAudioSlider, OnMusicSlider, OpenSettings, OpenControls, CheckQualityButtons)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSettingsTab();
  VEKO_EventList<>::Id qualitySubscription = 0;
};
