/*
 * Shows and edits two stored settings. The arrow handlers step the stored layout and then call
 * updateControlUI, which reads it again, so the picture and arrows follow the store and not a
 * cached copy.
 */
#include "game/Scripts/SettingPanel.h"

#include <algorithm>

#include "engine/storage/KeyValueStore.h"

CD_REGISTER(SettingPanel)

int SettingPanel::ControlLayout() { return std::clamp(engine::KeyValueStore::Shared().GetInt(kControlKey, 0), 0, 2); }

void SettingPanel::OnEnable() {
  updateControlUI();
  if (engine::Slider* s = VolumeSlider.get())
    s->SetValue(engine::KeyValueStore::Shared().GetFloat(kMusicKey, kDefaultMusicVolume));
}

void SettingPanel::updateControlUI() {
  const int c = ControlLayout();
  const size_t sprite = c == 2 ? 2 : c == 0 ? 0 : 1;
  if (engine::Image* bg = ControlBg.get())
    if (sprite < ControlSprites.size()) bg->sprite = ControlSprites[sprite];
  // Each arrow is disabled at its own end: layout 0 turns off the left one, layout 2 the right
  // one.
  if (engine::Button* left = ControlLeftBtn.get()) left->SetEnabled(c != 0);
  if (engine::Button* right = ControlRightBtn.get()) right->SetEnabled(c != 2);
}

void SettingPanel::OnClickControlRight() {
  const int c = ControlLayout();
  // From 1 this stores 2; at 2 nothing is written, so the index stays in range.
  if (c <= 1) engine::KeyValueStore::Shared().SetInt(kControlKey, c + 1);
  updateControlUI();
}

void SettingPanel::OnClickControlLeft() {
  const int c = ControlLayout();
  if (c > 0) engine::KeyValueStore::Shared().SetInt(kControlKey, c - 1);
  updateControlUI();
}

void SettingPanel::SetMusicVolume(engine::Slider* slider) {
  if (slider) engine::KeyValueStore::Shared().SetFloat(kMusicKey, slider->value());
}
