#pragma once
// Option dropdown: the driving-behaviour preset of every car.
#include "engine/ui/Dropdown.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_SetBehaviorType : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SetBehaviorType, VEKO_UIComponent)
  engine::Ref<engine::Dropdown> dropdown;
  CD_FIELDS(dropdown)
  void SetBehaviorType(int index);
  CD_METHODS(SetBehaviorType)
  void OnEnable() override;
};
