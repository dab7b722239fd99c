/*
 * A collider entering the trigger is checked against the gameplay manager's player; on a match the
 * offer panel is opened and filled from this marker, and time is slowed. Update only keeps the
 * sign turned to the camera.
 */
#include "city/Misc/NAVO_Marker.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_MarkerSign.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

CD_REGISTER(NAVO_Marker)

void NAVO_Marker::OnTriggerEnter(engine::Collider& other) {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm) {
    engine::Log::ErrorText(
        "NAVO_GameplayManager couldn't found, can't start the mission! Create NAVO_SceneManager and check the scene "
        "setup. Tools --> OVEX --> NAVO --> Create --> Scene Managers --> Gameplay --> NAVO Scene Manager");
    return;
  }
  // These set-up checks come before the player test, so any entering collider can log the error.
  if (!gm->player) {
    engine::Log::ErrorText("Couldn't found the player vehicle!");
    return;
  }
  if (!navo_marker::IsThePlayer(other, *gm)) return;
  NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance();
  if (engine::SceneObject* panelObject = ui ? ui->TaskInfoPanel.get() : nullptr) {
    // The panel is activated before it receives its data.
    panelObject->SetActive(true);
    if (TaskInfoPanel* panel = panelObject->GetComponent<TaskInfoPanel>()) panel->SetTaskData(this);
  }
  // Runs even when no panel was found; at 0.1, one game second lasts ten real ones.
  engine::Time::SetTimeScale(kOfferTimeScale);
}

void NAVO_Marker::Update() { navo_marker::FaceCamera(UI.get()); }
