/*
 * Offers the mission of a randomly drawn marker while holding the game at the offer's time scale.
 * OnEnable draws the marker, takes the hold and starts the count; both buttons stop the count,
 * hide the panel and resume time.
 */
#include "city/UI/RandomTaskInfo.h"

#include <algorithm>
#include <vector>

#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/UI/NAVO_TimeScale.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

CD_REGISTER(RandomTaskInfo)

void RandomTaskInfo::OnEnable() {
  std::vector<NAVO_Marker*> markers;
  if (NAVO_MarkerManager* mm = NAVO_MarkerManager::Instance()) {
    // Only the first kDrawnFrom entries are considered, or fewer in a short list. Empty references
    // are skipped, so the draw is among markers that exist.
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
  NAVO_TimeScale::Hold(this, kOfferTimeScale);
  countdown_.Start(*this, kAcceptSeconds, countdownText, [this] { EndOfCountdownAction(); });
}

void RandomTaskInfo::OnDisable() {
  countdown_.Forget();
  NAVO_TimeScale::Resume(this);
}

void RandomTaskInfo::OnDestroy() { NAVO_TimeScale::Release(this); }

void RandomTaskInfo::OnClickAccept() {
  countdown_.Stop(*this);
  NAVO_Marker* m = offeredMarker.get();
  sceneObject().SetActive(false);
  // The hold ends before the marker is entered, so the mission does not start under the offer's
  // time scale.
  NAVO_TimeScale::Resume(this);
  NAVO_UI_OfferCountdown::Enter(m);
}

void RandomTaskInfo::OnClickCloseAccept() {
  countdown_.Stop(*this);
  offeredMarker.Reset();
  sceneObject().SetActive(false);
  NAVO_TimeScale::Resume(this);
  NAVO_Analytics::LogToBoth("Game_Mission_Rejection");
}
