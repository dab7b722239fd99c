/*
 * The trigger handler runs each entering collider through the shared player test and shows the
 * offer only if both the UI manager and its panel exist; Update turns the sign every frame.
 */
#include "city/Misc/NAVO_Marker_Car.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_MarkerSign.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/physics/Collider.h"

CD_REGISTER(NAVO_Marker_Car)

void NAVO_Marker_Car::OnTriggerEnter(engine::Collider& other) {
  if (!navo_marker::PlayerEnters(other, enteredPlayer)) return;
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance())
    if (engine::SceneObject* panel = ui->MarkerRewardCarPanel.get()) panel->SetActive(true);
}

void NAVO_Marker_Car::Update() { navo_marker::FaceCamera(UI.get()); }
