/*
 * Awake finds the target below the mission, records its start pose and hands it the waypoint path.
 * Enabling puts the car back there with its controls locked, and the mission-started event unlocks
 * them. From then on Update copies the target's position and damage into the mission's fields and
 * reports success once it is no longer alive. Disabling locks the car again and drops the
 * subscription.
 */
#include "city/Missions/NAVO_MissionObjective_Pursuit.h"

#include <algorithm>

#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Missions/NAVO_MissionObjective_Pursuit_Vehicle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_MissionObjective_Pursuit)

void NAVO_MissionObjective_Pursuit::GetVehicle() {
  pursuitVehicle.Reset(sceneObject().GetComponentInChildren<NAVO_MissionObjective_Pursuit_Vehicle>(true));
}

void NAVO_MissionObjective_Pursuit::SetVehicle(ANAVO_Vehicle* newVehicle) {
  // A switched-off target counts: objectives stay off until entered.
  ANAVO_Vehicle* existing = sceneObject().GetComponentInChildren<NAVO_MissionObjective_Pursuit_Vehicle>(true);
  // Compares scene objects, not components, so passing the current target again does not destroy
  // it. Passing null removes the old target and leaves none.
  if (existing && (!newVehicle || &existing->sceneObject() != &newVehicle->sceneObject()))
    world().DestroyImmediate(&existing->sceneObject());
  pursuitVehicle.Reset(newVehicle);
}

// Shared by setup, restart and shutdown, so each leaves the car uncontrolled, undamaged and
// without progress from an earlier run.
void NAVO_MissionObjective_Pursuit::Freeze(ANAVO_Vehicle& target) {
  if (VEKO_CarController* car = target.CarController()) car->canControl = false;
  target.damage = 0;
  missionProgress = -1;
  missionProgressMax = 100;
}

void NAVO_MissionObjective_Pursuit::Initialize() {
  GetVehicle();
  ANAVO_Vehicle* target = pursuitVehicle.get();
  if (!target) return;
  initialPosition = target->transform().position();
  initialRotation = target->transform().rotation();
  target->waypointPath = waypointPath;
  Freeze(*target);
}

void NAVO_MissionObjective_Pursuit::Restart() {
  ANAVO_Vehicle* target = pursuitVehicle.get();
  if (!target) return;
  Freeze(*target);
  // A start whose squared length is under 1e-10, within 0.00001 units of the origin, counts as not
  // recorded, and the car is not moved.
  if (initialPosition.sqrMagnitude() >= 1e-10f)
    VEKO::Transport(target->CarController(), initialPosition, initialRotation);
  // The car is back at its start, so its route has to begin at the first waypoint as well.
  if (VEKO_AI* ai = target->AI()) navo_route::SetWaypointIndex(*ai, 0);
}

void NAVO_MissionObjective_Pursuit::OnEnable() {
  Restart();
  // The callback captures a Ref and checks it on every call instead of relying on a raw pointer to
  // the mission.
  engine::Ref<NAVO_MissionObjective_Pursuit> self(this);
  startedSub_ = NAVO_Events::OnMissionStarted.Subscribe([self] {
    if (auto* s = self.get())
      if (ANAVO_Vehicle* target = s->pursuitVehicle.get())
        if (VEKO_CarController* car = target->CarController()) car->canControl = true;
  });
}

void NAVO_MissionObjective_Pursuit::Update() {
  ANAVO_Vehicle* target = pursuitVehicle.get();
  if (!target) {
    engine::Log::ErrorText("Pursuit vehicle is not selected for the " + sceneObject().name() +
                           "! Therefore, pursuit mission will not work properly. Please select the pursuit vehicle.");
    return;
  }
  missionTargetPosition = target->transform().position();
  // Damage of 130 shows as 100; the end of the mission depends on IsAlive, not on this clamped
  // value.
  missionProgress = std::clamp(target->damage, 0.0f, 100.0f);
  if (!target->IsAlive()) Completed(true);
}

void NAVO_MissionObjective_Pursuit::Completed(bool success) {
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

void NAVO_MissionObjective_Pursuit::OnDisable() {
  if (ANAVO_Vehicle* target = pursuitVehicle.get()) {
    Freeze(*target);
    if (VEKO_AI* ai = target->AI()) navo_route::SetWaypointIndex(*ai, 0);
  }
  NAVO_Events::OnMissionStarted.Unsubscribe(startedSub_);
  startedSub_ = 0;
}

std::optional<std::vector<std::string>> NAVO_MissionObjective_Pursuit::CheckErrors() {
  std::vector<std::string> errors;
  if (!pursuitVehicle)
    errors.emplace_back("Pursuit vehicle is missing, please select it in the scene or create a new one!");
  if (!waypointPath)
    errors.push_back("Waypoint path is not selected for " + sceneObject().name() +
                     ", please select it in the scene or create a new one!");
  if (errors.empty()) return std::nullopt;
  return errors;
}
