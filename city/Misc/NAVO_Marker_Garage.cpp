/*
 * The reward handler is static, so paying needs no particular marker: it adds the money, shows the
 * message and resets the advert interval. Separately, Update watches the time kept on the player
 * who entered.
 */
#include "city/Misc/NAVO_Marker_Garage.h"

#include <string>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_MarkerSign.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

CD_REGISTER(NAVO_Marker_Garage)

void NAVO_Marker_Garage::OnGarageAdRewarded() {
  NAVO::ChangeMoney(kReward);
  NAVO_UI_Informer::Show("\nRewarded: " + std::to_string(kReward) + "!");
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->ResetAdInterval();
}

void NAVO_Marker_Garage::OnTriggerEnter(engine::Collider& other) {
  if (!navo_marker::PlayerEnters(other, enteredPlayer)) return;
  // The rewarded advert is requested by the advert wrapper of the layer above, which calls OnGarageAdRewarded.
}

void NAVO_Marker_Garage::Update() {
  // At 3 seconds or more the menu is requested once: destroying the marker's own object keeps
  // later frames from asking again.
  if (NAVO_Player* p = enteredPlayer.get(); p && p->timeForGarage >= kGarageSeconds) {
    NAVO::MainMenu();
    world().Destroy(&sceneObject());
    return;
  }
  navo_marker::FaceCamera(UI.get());
}
