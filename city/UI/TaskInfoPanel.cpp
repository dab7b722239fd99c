#include "city/UI/TaskInfoPanel.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

CD_REGISTER(TaskInfoPanel)

namespace {

// The advert wrapper lives in the layer above the framework; it is reached by its type name and method table.
void PlayInterstitial(engine::World& world) {
  for (engine::Scene* scene : world.loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == "MaxAdsUtil") {
          c->CallMethod("PlayInterstitial");
          return;
        }
}

}  // namespace

void TaskInfoPanel::SetTaskData(NAVO_Marker* task) {
  offeredMarker.Reset(task);
  pending_ = true;
  StopCountdown();
  if (sceneObject().activeInHierarchy()) countdown_ = StartRoutine(CountdownRoutine());
}

void TaskInfoPanel::StopCountdown() {
  if (countdown_) StopRoutine(countdown_);
  countdown_ = {};
}

engine::Routine TaskInfoPanel::CountdownRoutine() {
  for (int n = kAcceptSeconds; n >= 1; --n) {
    if (engine::Text* t = countdownText.get())
      t->text = "AUTOMATICALLY ACCEPT QUEST IN " + std::to_string(n) + " SECONDS";
    co_await engine::WaitForSeconds(1);
  }
  countdown_ = {};
  EndOfCountdownAction();
}

void TaskInfoPanel::OnClickAccept() {
  StopCountdown();
  NAVO_Marker* m = offeredMarker.get();
  pending_ = false;
  sceneObject().SetActive(false);
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  // Entering restores the time scale; without a marker or a manager nobody would.
  if (m && gm) gm->EnteredMarker(m);
  else
    engine::Time::SetTimeScale(1);
}

void TaskInfoPanel::OnClickCloseAccept() {
  StopCountdown();
  pending_ = false;
  engine::Time::SetTimeScale(1);
  offeredMarker.Reset();
  sceneObject().SetActive(false);
  if (engine::Random::Shared().Range(0.0f, 1.0f) >= 0.5f) PlayInterstitial(world());
  NAVO_Analytics::LogToBoth("Game_Mission_Rejection");
}

void TaskInfoPanel::OnDisable() {
  // Hidden from outside while the offer is up: the game must not stay slowed down.
  countdown_ = {};
  if (!pending_) return;
  pending_ = false;
  engine::Time::SetTimeScale(1);
}
