#include "city/UI/NAVO_UI_Manager.h"

#include <cmath>

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NewItemPanel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_UI_Manager)

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}

}  // namespace

NAVO_UI_Manager* NAVO_UI_Manager::Instance() {
  static engine::Ref<NAVO_UI_Manager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_UI_Manager>());
  return cache.get();
}

void NAVO_UI_Manager::PlayerWrecked(NAVO_Player* player) {
  wreckedPlayer.Reset(player);
  SetActive(wreckedLabel, true);
}

void NAVO_UI_Manager::PlayerBusted(NAVO_Player* player) {
  fineText = player ? std::to_string(static_cast<long long>(std::floor(player->policeFineMoney))) : "0";
  SetActive(bustedLabel, true);
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  if (!store.HasKey("Game_First_BeArrested")) {
    store.SetInt("Game_First_BeArrested", 1);
    NAVO_Analytics::LogToBoth("Game_First_BeArrested");
  }
}

void NAVO_UI_Manager::PlayerReleased(NAVO_Player*) {
  fineText.clear();
  SetActive(bustedLabel, false);
}

void NAVO_UI_Manager::Revive() {
  if (NAVO_Player* p = wreckedPlayer.get()) world().Destroy(&p->sceneObject());
  wreckedPlayer.Reset();
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->SpawnPlayer();
  SetActive(wreckedLabel, false);
}

void NAVO_UI_Manager::StartTask() {
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->isTaskRunning = true;
  engine::Log::InfoText("Task started, timer paused.");
}

void NAVO_UI_Manager::EndTask() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (gm) gm->isTaskRunning = false;
  engine::Log::InfoText("Task ended, timer resumed.");
  SetActive(Btn_RestePoint, true);
  if (gm && gm->player)
    if (VEKO_CarController* car = gm->player->CarController())
      VEKO::Transport(car, gm->EnterTaskPosition, gm->EnterTaskQuaternion);
  SetActive(TaskPanel, true);
}

void NAVO_UI_Manager::ResetAdInterval() { engine::Log::InfoText("Ad interval reset to 30 seconds."); }
