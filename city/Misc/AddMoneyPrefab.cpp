/*
 * Both pickup kinds share one path: a trigger contact is tested by Collectable, then Collect marks
 * the pickup, shows the reward, pays and destroys the object. The guide kind only adds an
 * analytics event between its own test and that shared path.
 */
#include "city/Misc/AddMoneyPrefab.h"

#include <string>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/TutorialPanel.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(AddMoneyPrefab)
CD_REGISTER(AddMoneyPrefabGuide)

namespace {

// The car a collider belongs to, when it is the player's: traffic, police and mission cars collect nothing.
bool IsPlayersCar(engine::Collider& other) {
  if (other.isTrigger) return false;
  // The collider may sit on a child of the car, so the controller is searched upwards and then
  // compared with the player's own.
  VEKO_CarController* car = other.sceneObject().GetComponentInParent<VEKO_CarController>();
  if (!car) return false;
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  NAVO_Player* player = gm ? gm->player.get() : nullptr;
  return player && player->CarController() == car;
}

}  // namespace

bool AddMoneyPrefab::Collectable(engine::Collider& other) const { return !collected_ && IsPlayersCar(other); }

bool AddMoneyPrefab::Collect(engine::Collider& other) {
  if (!Collectable(other)) return false;
  // Set before paying, so a second collider of the same car is refused by Collectable.
  collected_ = true;
  NAVO_UI_Informer::Show("\nRewarded: $ " + std::to_string(kMoney) + "!");
  NAVO::ChangeMoney(kMoney);
  world().Destroy(&sceneObject());
  return true;
}

void AddMoneyPrefab::OnTriggerEnter(engine::Collider& other) { Collect(other); }

void AddMoneyPrefabGuide::OnTriggerEnter(engine::Collider& other) {
  // Tested before logging, because Collect sets the flag and an event must belong to a real
  // pickup.
  if (!Collectable(other)) return;
  // Id 3 sends Game_NewMoney_3; Id 4 pays without an event.
  if (!TutorialPanel::GuideFinished() && Id >= 1 && Id <= 9 && Id % 2 == 1)
    NAVO_Analytics::LogToBoth("Game_NewMoney_" + std::to_string(Id));
  Collect(other);
}
