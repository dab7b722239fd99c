#pragma once
// Buttons of the API demo: spawn a car, give or take control, start or stop its engine, register it.
#include <string>

#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_CarController;

class VEKO_UI_APITest : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_APITest, VEKO_UIComponent)

  std::string spawnableVehicle;  ///< car template name
  engine::Ref<VEKO_CarController> spawnedVehicle;

  CD_FIELDS(spawnableVehicle)

  void SpawnVEK();
  void SetCanControl(bool state);
  void SetEngine(bool state);
  void Register(bool state);
  CD_METHODS(SpawnVEK, SetCanControl, SetEngine, Register)
};
