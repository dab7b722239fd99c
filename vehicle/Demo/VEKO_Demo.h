#pragma once
// The demo controls: respawn the chosen demo car where the player car stands, restart or quit.
#include "vehicle/Base/VEKO_GenericComponent.h"
#include "vehicle/Camera/VEKO_Camera.h"

class VEKO_Demo : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Demo, VEKO_GenericComponent)

  int selectedVehicleIndex = 0;
  VEKO_Camera::CameraMode cameraMode = VEKO_Camera::CameraMode::TPS;

  CD_FIELDS(selectedVehicleIndex, cameraMode)

  void SelectVehicle(int index) { selectedVehicleIndex = index; }
  void Spawn();
  void RestartScene();
  void Quit();
  CD_METHODS(SelectVehicle, Spawn, RestartScene, Quit)
};
