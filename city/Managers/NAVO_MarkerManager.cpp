/*
 * Both mission events lead to CheckMarkers, which hides the markers at once or schedules a delayed
 * showing, depending on whether the gameplay manager reports a mission. Hiding and showing act on
 * child objects, while allMarkers is a separate list of the marker components. OnEnable and
 * OnDisable work as a pair, so subscriptions last only while the manager is enabled.
 */
#include "city/Managers/NAVO_MarkerManager.h"

#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/core/World.h"

CD_REGISTER(NAVO_MarkerManager)

NAVO_MarkerManager* NAVO_MarkerManager::Instance() {
  static engine::Ref<NAVO_MarkerManager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_MarkerManager>());
  return cache.get();
}

void NAVO_MarkerManager::GetAllMarkers() {
  allMarkers.clear();
  for (NAVO_Marker* m : sceneObject().GetComponentsInChildren<NAVO_Marker>(true)) allMarkers.emplace_back(m);
}

// An entry added here lasts until the next GetAllMarkers, which rebuilds the list from the
// hierarchy.
void NAVO_MarkerManager::AddNewMarker(NAVO_Marker* newMarker) { allMarkers.emplace_back(newMarker); }

void NAVO_MarkerManager::DeactivateAllMarkers() {
  for (const auto& child : sceneObject().children()) child->SetActive(false);
}

void NAVO_MarkerManager::ActivateAllMarkers() {
  for (const auto& child : sceneObject().children()) child->SetActive(true);
}

void NAVO_MarkerManager::ActivateAllMarkers(float delay) {
  pendingShow_ = StartRoutine(ActivateAllMarkersDelayed(delay));
}

engine::Routine NAVO_MarkerManager::ActivateAllMarkersDelayed(float delay) {
  co_await engine::WaitForSeconds(delay);
  // Whether a mission is running is not asked again after the wait; stopping the routine in time
  // is left to CheckMarkers.
  ActivateAllMarkers();
}

void NAVO_MarkerManager::CheckMarkers() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm) return;
  if (gm->OnMission()) {
    // A showing still pending from the last mission's end would bring the markers back mid-mission.
    if (pendingShow_) StopRoutine(pendingShow_);
    pendingShow_ = {};
    DeactivateAllMarkers();
    return;
  }
  ActivateAllMarkers(kShowAgainSeconds);
}

void NAVO_MarkerManager::OnEnable() {
  engine::Ref<NAVO_MarkerManager> self(this);
  changedSub_ = NAVO_Events::OnMissionChanged.Subscribe([self] {
    // The handler tests a Ref on each event instead of using a raw this, which could dangle.
    if (auto* s = self.get()) s->CheckMarkers();
  });
  completedSub_ = NAVO_Events::OnMissionCompleted.Subscribe([self] {
    if (auto* s = self.get()) {
      s->CheckMarkers();
      if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->EndTask();
    }
  });
}

void NAVO_MarkerManager::OnDisable() {
  NAVO_Events::OnMissionChanged.Unsubscribe(changedSub_);
  NAVO_Events::OnMissionCompleted.Unsubscribe(completedSub_);
  // Back to 0, the value both ids hold before the first subscription.
  changedSub_ = completedSub_ = 0;
}
