#pragma once
// A car-selection screen over the package's demo cars: spawns them all, shows one at a time, steps through
// them and hands the chosen one to the player; the choice is stored under "SelectedVEKOVehicle".
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

#include "vehicle/Camera/VEKO_Camera.h"

class VEKO_CarController;

class VEKO_CarSelectionExample : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CarSelectionExample, VEKO_GenericComponent)

  static constexpr const char* kSelectedKey = "SelectedVEKOVehicle";

  std::vector<engine::Ref<VEKO_CarController>> spawnedVehicles;
  engine::Ref<engine::Transform> spawnPosition;
  int selectedIndex = 0;
  engine::Ref<VEKO_Camera> VEKCamera;  ///< the driving camera; optional
  std::string nextScene;               ///< scene opened after selecting; empty stays

  CD_FIELDS(spawnPosition, VEKCamera, nextScene)

  void CreateVehicles();
  void SpawnVehicle();
  void NextVehicle();
  void PreviousVehicle();
  void SelectVehicle();
  void DeSelectVehicle();
  void OpenScene();

  CD_METHODS(NextVehicle, PreviousVehicle, SelectVehicle, DeSelectVehicle, OpenScene)

  void Start() override;

 private:
  VEKO_CarController* Selected();
  void SetSelectionCamera(bool enabled);
};
