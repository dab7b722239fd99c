#include "city/UI/TaskInfoPanel.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "engine/core/World.h"

CD_REGISTER(TaskInfoPanel)

void TaskInfoPanel::SetTaskData(NAVO_Marker* task) {
  marker.Reset(task);
  if (countdown_) StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

engine::Routine TaskInfoPanel::Countdown() {
  for (int n = kAcceptSeconds; n >= 1; --n) {
    countdownText = "AUTOMATICALLY ACCEPT QUEST IN " + std::to_string(n) + " SECONDS";
    co_await engine::WaitForSeconds(1);
  }
  countdown_ = {};
  Accept();
}

void TaskInfoPanel::Accept() {
  if (countdown_) StopRoutine(countdown_);
  countdown_ = {};
  NAVO_Marker* m = marker.get();
  marker.Reset();
  sceneObject().SetActive(false);
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->EnteredMarker(m);
}

void TaskInfoPanel::Decline() {
  if (countdown_) StopRoutine(countdown_);
  countdown_ = {};
  engine::Time::SetTimeScale(1);
  marker.Reset();
  sceneObject().SetActive(false);
  NAVO_Analytics::LogToBoth("Game_Mission_Rejection");
}
