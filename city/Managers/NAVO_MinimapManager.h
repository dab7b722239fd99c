#pragma once
// The gameplay scene's minimap: keeps the top-down camera over the player car and gives every car an icon.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Cameras/NAVO_Minimap_Camera.h"
#include "engine/math/Vector.h"

class VEKO_CarController;

class NAVO_MinimapManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MinimapManager, ANAVO_Manager)

  engine::Ref<NAVO_Minimap_Camera> minimapCameraCache;              ///< cache behind MinimapCamera (scene data or made)
  float height = 100;                                               ///< metres above the player car
  engine::Vector3 positionOffset;                                   ///< metres, turned by the camera's rotation
  std::vector<engine::Ref<VEKO_CarController>> registeredVehicles;  ///< cars given an icon

  CD_FIELDS(minimapCameraCache, height, positionOffset)

  // The scene's manager, found on first use; nullptr where there is none.
  static NAVO_MinimapManager* Instance();
  // The camera here or on an active child, else a copy of the settings' template hung `height` above the
  // manager looking straight down; nullptr without either.
  NAVO_Minimap_Camera* MinimapCamera();

  void Update() override;
  void LateUpdate() override;
  // Design time: makes the camera now.
  void Reset() override { MinimapCamera(); }

 private:
  static engine::Ref<NAVO_MinimapManager> instance;
  void GiveIcon(VEKO_CarController& car);
  bool cameraReported_ = false;  // the missing camera has been logged
};
