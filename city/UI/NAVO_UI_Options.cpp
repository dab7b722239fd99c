/*
 * Passes slider and button input on to the game's settings and raises an event after each change.
 * Enabling the panel reloads buttons and sliders from the current values, and the panel listens
 * for quality changes only while it is enabled. The button colours follow the level the engine
 * reports, not the level that was asked for.
 */
#include "city/UI/NAVO_UI_Options.h"

#include "city/Base/NAVO.h"
#include "city/Base/NAVO_Events.h"
#include "city/Settings/NAVO_QualityLevels.h"
#include "engine/render/QualitySettings.h"

CD_REGISTER(NAVO_UI_Options)

void NAVO_UI_Options::Awake() {
  NAVO_QualityLevels::Apply();
  if (engine::SceneObject* b = controlsButton.get()) b->SetActive(!isMobilePlatform);
}

void NAVO_UI_Options::ShowSettingsTab() {
  if (engine::SceneObject* s = settings.get()) s->SetActive(true);
  if (engine::SceneObject* c = controls.get()) c->SetActive(false);
}

void NAVO_UI_Options::OnEnable() {
  ShowSettingsTab();
  CheckQualityButtons();
  CheckAudioSliders();
  // A non-zero id means the handler is already in place, so it is not added twice.
  if (!qualitySubscription)
    qualitySubscription = NAVO_Events::OnQualityChanged.Subscribe([this] { CheckQualityButtons(); });
}

void NAVO_UI_Options::OnDisable() {
  ShowSettingsTab();
  // The handler captures this, so it must not outlive the panel's use; the zero id lets the next
  // OnEnable subscribe again.
  if (qualitySubscription) NAVO_Events::OnQualityChanged.Unsubscribe(qualitySubscription);
  qualitySubscription = 0;
}

void NAVO_UI_Options::SetAudioVolume(engine::Slider* slider) {
  if (!slider) return;
  NAVO::SetAudioVolume(slider->value());
  NAVO_Events::Event_OnAudioChanged();
}

void NAVO_UI_Options::SetMusicVolume(engine::Slider* slider) {
  if (!slider) return;
  NAVO::SetMusicVolume(slider->value());
  NAVO_Events::Event_OnAudioChanged();
}

void NAVO_UI_Options::SetQualityLevel(int level) {
  NAVO_QualityLevels::Apply();
  engine::QualitySettings::SetQualityLevel(level, true);
  NAVO_Events::Event_OnQualityChanged();
}

void NAVO_UI_Options::OpenPanel(engine::SceneObject* activePanel) {
  // Both tabs go off before the chosen one comes on, since that one is usually one of the two.
  // With null, both stay hidden.
  if (engine::SceneObject* s = settings.get()) s->SetActive(false);
  if (engine::SceneObject* c = controls.get()) c->SetActive(false);
  if (activePanel) activePanel->SetActive(true);
}

void NAVO_UI_Options::CheckQualityButtons() {
  const int level = engine::QualitySettings::GetQualityLevel();
  // A level beyond the four buttons leaves their colours as they were.
  if (level > 3) return;
  engine::Button* buttons[4] = {lowQualityButton.get(), medQualityButton.get(), highQualityButton.get(),
                                ultraQualityButton.get()};
  for (int i = 0; i < 4; ++i) {
    engine::Button* b = buttons[i];
    if (!b) continue;
    engine::Graphic* g = b->targetGraphic.get();
    if (!g) g = b->GetComponent<engine::Graphic>();
    // At level 2 the high button gets its normal colour and the other three their disabled colour.
    // Only the colour changes, not whether a button can be clicked.
    if (g) g->color = i == level ? b->colors.normalColor : b->colors.disabledColor;
  }
}

void NAVO_UI_Options::CheckAudioSliders() {
  // Set without notifying, or loading the stored volume would count as player input, write it back
  // and raise the audio event.
  if (engine::Slider* s = audioSlider.get()) s->SetValueWithoutNotify(NAVO::GetAudioVolume());
  if (engine::Slider* s = musicSlider.get()) s->SetValueWithoutNotify(NAVO::GetMusicVolume());
}
