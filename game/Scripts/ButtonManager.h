/*
 * Buttons enter and leave a list, while a press is kept in a slot of its own that the next press
 * overwrites. Awake sets the shared instance, so Instance() gives null until a manager has woken.
 */
#pragma once
// The scene's registry of on-screen control buttons and the one pressed now; one per scene.
#include <vector>

#include "engine/core/Component.h"

class VEKO_UIController;

class ButtonManager : public engine::Component {
 public:
  CD_COMPONENT(ButtonManager, engine::Component)

  static ButtonManager* Instance() { return instance.get(); }

  VEKO_UIController* CurrentPressedButton() const;
  const std::vector<engine::Ref<VEKO_UIController>>& Buttons() const { return buttons; }

  void RegisterButton(VEKO_UIController* button);
  void UnregisterButton(VEKO_UIController* button);
  void SetPressedButton(VEKO_UIController* button);
  void ClearPressedButton();

  void Awake() override;

 private:
  static inline engine::Ref<ButtonManager> instance;
  // Changed only by SetPressedButton and ClearPressedButton; unregistering a button does not touch
  // it.
  engine::Ref<VEKO_UIController> currentPressedButton;
  std::vector<engine::Ref<VEKO_UIController>> buttons;
};
