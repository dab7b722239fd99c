#pragma once
// Option dropdown: 1 pauses the audio listener, 0 lets it play.
#include "engine/ui/Dropdown.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_SetAudio : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SetAudio, VEKO_UIComponent)
  engine::Ref<engine::Dropdown> dropdown;
  CD_FIELDS(dropdown)
  // Wired to the dropdown's change list, which hands over the chosen value.
  void SetAudio(int value);
  CD_METHODS(SetAudio)
  void OnEnable() override;
};
