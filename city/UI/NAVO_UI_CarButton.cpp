/*
 * Changes a car button's pictures and selection mark. An index outside its sprite list, or an
 * unset reference, leaves what is shown as it was, so partly filled buttons still work.
 */
#include "city/UI/NAVO_UI_CarButton.h"

CD_REGISTER(NAVO_UI_CarButton)

void NAVO_UI_CarButton::SetBackground(size_t k) {
  if (engine::Image* bg = Bg.get())
    if (k < Bgs.size()) bg->sprite = Bgs[k];
}

void NAVO_UI_CarButton::SetLevel(int level) {
  if (engine::Image* lv = LV.get())
    if (level >= 0 && static_cast<size_t>(level) < Lvs.size()) lv->sprite = Lvs[static_cast<size_t>(level)];
}

void NAVO_UI_CarButton::SetSelected(bool selected) {
  SetBackground(selected ? 0 : 1);
  if (engine::SceneObject* mark = SelectBg.get()) mark->SetActive(selected);
}
