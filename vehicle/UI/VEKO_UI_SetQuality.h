#pragma once
// Option dropdown: the quality level.
#include "engine/ui/Dropdown.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_SetQuality : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SetQuality, VEKO_UIComponent)
  engine::Ref<engine::Dropdown> dropdown;
  CD_FIELDS(dropdown)
  // Wired to the dropdown's change list, which hands over the chosen value.
  void SetQualityLevel(int value);
  CD_METHODS(SetQualityLevel)
  void OnEnable() override;
};
