/*
 * Slows the game while a marker's mission is on offer, and ends the offer by accept, refusal,
 * timeout or being hidden. SetTaskData starts it; each of these ways out ends the countdown and
 * gives up the hold on the time scale, which is taken in this panel's name.
 */
#include "city/UI/TaskInfoPanel.h"

#include "city/Misc/NAVO_Analytics.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_TimeScale.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

CD_REGISTER(TaskInfoPanel)

void TaskInfoPanel::SetTaskData(NAVO_Marker* task) {
  offeredMarker.Reset(task);
  // A hidden panel takes no hold, since no OnDisable would follow to end it.
  if (sceneObject().activeInHierarchy()) NAVO_TimeScale::Hold(this, kOfferTimeScale);
  countdown_.Start(*this, kAcceptSeconds, countdownText, [this] { EndOfCountdownAction(); });
}

void TaskInfoPanel::OnClickAccept() {
  countdown_.Stop(*this);
  // Read before the panel is hidden, and entered only after this panel's hold on time is given up.
  NAVO_Marker* m = offeredMarker.get();
  sceneObject().SetActive(false);
  NAVO_TimeScale::Resume(this);
  NAVO_UI_OfferCountdown::Enter(m);
}

void TaskInfoPanel::OnClickCloseAccept() {
  countdown_.Stop(*this);
  offeredMarker.Reset();
  sceneObject().SetActive(false);
  NAVO_TimeScale::Resume(this);
  if (engine::Random::Shared().Range(0.0f, 1.0f) >= 0.5f) NAVO_Adverts::PlayInterstitialAds();
  NAVO_Analytics::LogToBoth("Game_Mission_Rejection");
}

void TaskInfoPanel::OnDisable() {
  // Hidden from outside while the offer is up: the game must not stay slowed down.
  countdown_.Forget();
  NAVO_TimeScale::Resume(this);
}

void TaskInfoPanel::OnDestroy() { NAVO_TimeScale::Release(this); }
