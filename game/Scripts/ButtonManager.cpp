/*
 * Maintains the shared instance, a button list without duplicates and a separate slot for the
 * pressed button.
 */
#include "game/Scripts/ButtonManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "vehicle/UI/VEKO_UIController.h"

CD_REGISTER(ButtonManager)

void ButtonManager::Awake() {
  // A second manager destroys its whole scene object, not just the component, and leaves the first
  // one in place.
  if (instance && instance.get() != this) {
    world().Destroy(&sceneObject());
    return;
  }
  instance.Reset(this);
}

void ButtonManager::RegisterButton(VEKO_UIController* button) {
  if (!button) return;
  if (std::none_of(buttons.begin(), buttons.end(), [&](const auto& b) { return b.get() == button; }))
    buttons.emplace_back(button);
}

void ButtonManager::UnregisterButton(VEKO_UIController* button) {
  std::erase_if(buttons, [&](const auto& b) { return b.get() == button; });
}

VEKO_UIController* ButtonManager::CurrentPressedButton() const { return currentPressedButton.get(); }
// The slot is set without consulting the list, so the button need not be registered.
void ButtonManager::SetPressedButton(VEKO_UIController* button) { currentPressedButton.Reset(button); }
void ButtonManager::ClearPressedButton() { currentPressedButton.Reset(); }
