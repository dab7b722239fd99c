/*
 * Declares a dropdown component that redraws on each enable and vehicle change, until OnDestroy
 * ends the subscription.
 */
#pragma once
// Option dropdown: the player car's transmission (0 Automatic, 1 Automatic_DNRP, 2 Manual).
#include "engine/ui/Dropdown.h"
#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/Event/VEKO_EventList.h"

class VEKO_CarController;

class VEKO_UI_SetGearbox : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SetGearbox, VEKO_UIComponent)
  engine::Ref<engine::Dropdown> dropdown;
  // Filled by the vehicle-change callback; Refresh reads it, while GetGearbox asks the scene
  // manager instead.
  engine::Ref<VEKO_CarController> carController;
  CD_FIELDS(dropdown)
  void GetGearbox(int index);
  CD_METHODS(GetGearbox)
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

 private:
  void Refresh();
  VEKO_EventList<VEKO_CarController*>::Id subscription_ = 0;
};
