/*
 * Finds a car the player lacks, shows its picture and makes it the player's vehicle. Catalogue
 * indices link the steps: UnownedVehicles lists them, Draw picks one or returns -1, and
 * ShowPicture and Give both accept that -1. No state is kept between calls, so the caller holds
 * the drawn index until it is given.
 */
#include "city/UI/NAVO_UI_RewardCar.h"

#include <string_view>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

std::vector<int> NAVO_UI_RewardCar::UnownedVehicles() {
  std::vector<int> out;
  const NAVO_PlayerVehicles* catalogue = NAVO_PlayerVehicles::Instance();
  // Without a catalogue the list is empty, which Draw turns into -1, the same as when every car is
  // owned.
  if (!catalogue) return out;
  for (size_t i = 0; i < catalogue->playerVehicles.size(); ++i)
    if (!NAVO::IsOwnedVehicle(static_cast<int>(i))) out.push_back(static_cast<int>(i));
  return out;
}

int NAVO_UI_RewardCar::Draw(const std::vector<int>& cars) {
  if (cars.empty()) return -1;
  // The draw picks a position, not a vehicle: with cars {2, 5, 7}, position 1 returns vehicle 5.
  return cars[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(cars.size())))];
}

std::shared_ptr<engine::Sprite> NAVO_UI_RewardCar::Picture(int vehicleIndex) {
  const NAVO_PlayerVehicles* catalogue = NAVO_PlayerVehicles::Instance();
  if (!catalogue || vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= catalogue->playerVehicles.size())
    return nullptr;
  const std::string& name = catalogue->playerVehicles[static_cast<size_t>(vehicleIndex)].CarSprite;
  if (name.empty()) return nullptr;
  return engine::Assets::Load<engine::Sprite>(name, "NAVO_PlayerVehicles.CarSprite");
}

void NAVO_UI_RewardCar::ShowPicture(engine::Image* image, int vehicleIndex) {
  if (!image) return;
  // Assigned even when there is no picture, so the image does not keep the sprite of an earlier
  // car.
  image->sprite = Picture(vehicleIndex);
  image->SetEnabled(image->sprite != nullptr);
}

void NAVO_UI_RewardCar::Give(int vehicleIndex) {
  if (vehicleIndex < 0) return;
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (gm && gm->player)
    if (VEKO_CarController* car = gm->player->CarController()) {
      // The old car gives up control and its registration while the manager's player still leads
      // to it, before the new one is spawned.
      VEKO::SetControl(car, false);
      VEKO::DeRegisterPlayerVehicle();
    }
  // Unlocking and selecting do not depend on the gameplay manager; without one, only the spawn is
  // skipped.
  NAVO::UnlockVehicle(vehicleIndex);
  NAVO::SetVehicle(vehicleIndex);
  if (gm) gm->SpawnNewPlayer(vehicleIndex);
}

void NAVO_UI_RewardCar::Finish() {
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->ResetAdInterval();
  CountUnlock();
}

void NAVO_UI_RewardCar::CountUnlock() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  for (engine::Scene* scene : world->loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == "TaskManager") {
          c->CallMethod("OnUnLockCarCompleted");
          // Stops at the first match, so one unlock is reported once even if several such
          // components are loaded.
          return;
        }
}
