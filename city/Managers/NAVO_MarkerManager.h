#pragma once
// The gameplay scene's map markers: hidden while a mission runs, shown again 5 seconds after it ends.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Misc/NAVO_Marker.h"
#include "vehicle/Event/VEKO_EventList.h"

class NAVO_MarkerManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MarkerManager, ANAVO_Manager)

  static constexpr float kShowAgainSeconds = 5;

  std::vector<engine::Ref<NAVO_Marker>> allMarkers;

  CD_FIELDS(allMarkers)

  // The cached manager, else the first in the scene; nullptr when the scene has none.
  static NAVO_MarkerManager* Instance();
  // Every marker on the manager's object and below it, inactive ones included, in hierarchy order.
  void GetAllMarkers();
  void AddNewMarker(NAVO_Marker* newMarker);
  // Hiding and showing switch the manager's direct children.
  void DeactivateAllMarkers();
  void ActivateAllMarkers();
  void ActivateAllMarkers(float delay);
  engine::Routine ActivateAllMarkersDelayed(float delay);
  void CheckMarkers();

  CD_METHODS(GetAllMarkers, DeactivateAllMarkers, CheckMarkers)

  void Awake() override { GetAllMarkers(); }
  void OnEnable() override;
  void OnDisable() override;
  void Reset() override { GetAllMarkers(); }

 private:
  engine::RoutineHandle pendingShow_;
  VEKO_EventList<>::Id changedSub_ = 0, completedSub_ = 0;
};
