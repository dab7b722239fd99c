#include "city/UI/RandomTaskInfo.h"

#include <algorithm>
#include <vector>

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

CD_REGISTER(RandomTaskInfo)

void RandomTaskInfo::OnEnable() {
  std::vector<NAVO_Marker*> markers;
  if (NAVO_MarkerManager* mm = NAVO_MarkerManager::Instance()) {
    const size_t n = std::min(mm->allMarkers.size(), static_cast<size_t>(kDrawnFrom));
    for (size_t i = 0; i < n; ++i)
      if (NAVO_Marker* m = mm->allMarkers[i].get()) markers.push_back(m);
  }
  if (markers.empty()) {
    // Nothing to offer: the panel goes and the game keeps its speed.
    offeredMarker.Reset();
    sceneObject().SetActive(false);
    return;
  }
  offeredMarker.Reset(
      markers[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(markers.size())))]);
  engine::Time::SetTimeScale(0.1f);
  pending_ = true;
  countdown_ = StartRoutine(CountdownRoutine());
}

void RandomTaskInfo::OnDisable() {
  countdown_ = {};
  if (!pending_) return;
  pending_ = false;
  engine::Time::SetTimeScale(1);
}

engine::Routine RandomTaskInfo::CountdownRoutine() {
  for (int n = kAcceptSeconds; n >= 1; --n) {
    if (engine::Text* t = countdownText.get())
      t->text = "AUTOMATICALLY ACCEPT QUEST IN " + std::to_string(n) + " SECONDS";
    co_await engine::WaitForSeconds(1);
  }
  countdown_ = {};
  EndOfCountdownAction();
}

void RandomTaskInfo::OnClickAccept() {
  pending_ = false;
  engine::Time::SetTimeScale(1);
  NAVO_Marker* m = offeredMarker.get();
  sceneObject().SetActive(false);
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance(); gm && m) gm->EnteredMarker(m);
}

void RandomTaskInfo::OnClickCloseAccept() {
  pending_ = false;
  engine::Time::SetTimeScale(1);
  offeredMarker.Reset();
  sceneObject().SetActive(false);
  NAVO_Analytics::LogToBoth("Game_Mission_Rejection");
}
