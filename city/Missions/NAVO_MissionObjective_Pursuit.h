#pragma once
// The pursuit: wreck the fleeing AI car before the time runs out; its damage is the mission's progress.
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/ANAVO_Vehicle.h"
#include "city/Base/INAVO_CheckEditorError.h"
#include "city/Missions/NAVO_AIRoute.h"
#include "engine/math/Quaternion.h"
#include "vehicle/Event/VEKO_EventList.h"

class NAVO_MissionObjective_Pursuit : public ANAVO_Mission, public INAVO_CheckEditorError {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Pursuit, ANAVO_Mission)

  engine::Ref<ANAVO_Vehicle> pursuitVehicle;
  engine::Ref<VEKO_AIWaypointsContainer> waypointPath;
  engine::Vector3 initialPosition;
  engine::Quaternion initialRotation{0, 0, 0, 0};

  CD_FIELDS(pursuitVehicle, waypointPath)

  void Initialize();
  void GetVehicle();
  // Scene building: the target replaces the one below the mission.
  void SetVehicle(ANAVO_Vehicle* newVehicle);
  void Restart();
  void Completed(bool success);
  std::optional<std::vector<std::string>> CheckErrors() override;

  void Awake() override { Initialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Freeze(ANAVO_Vehicle& target);
  VEKO_EventList<>::Id startedSub_ = 0;
};
