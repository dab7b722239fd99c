/*
 * Ranks the player against the racers by the distance each positioner has travelled. Awake lists
 * the racers and records their start poses; enabling gives every car a positioner, returns the
 * racers to their starts with controls locked, and waits for the mission-started event to unlock
 * them. Update then sorts the positioners, publishes the player's place as the mission progress
 * and reports a loss when all racers have finished. Disabling removes the positioners, so each run
 * builds its own.
 */
#include "city/Missions/NAVO_MissionObjective_Race.h"

#include <algorithm>

#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_MissionObjective_Race)

namespace {

void SetControl(ANAVO_Vehicle& v, bool on) {
  if (VEKO_CarController* car = v.CarController()) car->canControl = on;
}

// The positioner on the object, else a new one on the path, started at the waypoint nearest the car.
NAVO_RacePositioner& PositionerOn(engine::SceneObject& o, VEKO_AIWaypointsContainer* path) {
  if (auto* p = o.GetComponent<NAVO_RacePositioner>()) return *p;
  auto& p = o.AddComponent<NAVO_RacePositioner>();
  p.waypointPath.Reset(path);
  p.GetClosestWaypoint();
  return p;
}

}  // namespace

// Initialize and OnEnable both stop here on an empty list, before racers.front() is reached, which
// would be undefined on an empty vector.
void NAVO_MissionObjective_Race::NoRacers() {
  engine::Log::ErrorText("Racers couldn't found on this " + sceneObject().name() +
                         ", please assign or create new racers for this manager!");
  SetEnabled(false);
}

void NAVO_MissionObjective_Race::Initialize() {
  GetAllRacers();
  if (racers.empty()) {
    NoRacers();
    return;
  }
  initialPositions.assign(racers.size(), engine::Vector3::zero());
  initialRotations.assign(racers.size(), engine::Quaternion::identity());
  for (size_t i = 0; i < racers.size(); ++i)
    if (ANAVO_Vehicle* r = racers[i].get()) {
      // Racers are held from the moment they load, so none drives off before its race starts.
      SetControl(*r, false);
      r->waypointPath = waypointPath;
      initialPositions[i] = r->transform().position();
      initialRotations[i] = r->transform().rotation();
    }
}

void NAVO_MissionObjective_Race::GetAllRacers() {
  // Rebuilds the list from the hierarchy, so a racer from outside the race's children is dropped
  // here and SetRacer has to add it back afterwards.
  racers.clear();
  for (ANAVO_Vehicle* v : sceneObject().GetComponentsInChildren<ANAVO_Vehicle>(true)) racers.emplace_back(v);
}

void NAVO_MissionObjective_Race::SetRacer(ANAVO_Vehicle* newVehicle) {
  // Switched-off racers count: objectives stay off until entered.
  ANAVO_Vehicle* existing = sceneObject().GetComponentInChildren<ANAVO_Vehicle>(true);
  // The same object is never destroyed and replaced by itself, and a null argument just removes
  // the first racer.
  if (existing && (!newVehicle || &existing->sceneObject() != &newVehicle->sceneObject()))
    world().DestroyImmediate(&existing->sceneObject());
  GetAllRacers();
  // A racer below the race is listed already; twice would rank it twice and push the player a place down.
  if (newVehicle && std::find(racers.begin(), racers.end(), newVehicle) == racers.end())
    racers.emplace_back(newVehicle);
}

void NAVO_MissionObjective_Race::OnEnable() {
  if (racers.empty()) {
    NoRacers();
    return;
  }
  for (const auto& ref : racers)
    if (ANAVO_Vehicle* r = ref.get()) {
      SetControl(*r, false);
      // Handed over again on each enable, so a path assigned after Awake still reaches the racers,
      // and before the positioner below reads it.
      r->waypointPath = waypointPath;
      PositionerOn(r->sceneObject(), r->waypointPath.get());
    }
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  NAVO_Player* player = gm ? gm->player.get() : nullptr;
  // The list is not empty here, but its first entry may be; the race's own path then serves for
  // the player.
  ANAVO_Vehicle* first = racers.front().get();
  if (player) PositionerOn(player->sceneObject(), first ? first->waypointPath.get() : waypointPath.get());
  positioners.clear();
  // The player goes in first, which matters for ties in the sort in Update.
  if (player)
    if (auto* p = player->GetComponent<NAVO_RacePositioner>()) positioners.emplace_back(p);
  for (const auto& ref : racers)
    if (ANAVO_Vehicle* r = ref.get())
      if (auto* p = r->GetComponent<NAVO_RacePositioner>()) positioners.emplace_back(p);
  Restart();
  engine::Ref<NAVO_MissionObjective_Race> self(this);
  startedSub_ = NAVO_Events::OnMissionStarted.Subscribe([self] {
    if (auto* s = self.get()) s->OnMissionStarted();
  });
}

void NAVO_MissionObjective_Race::Restart() {
  remainingRacers = totalRacers = 0;
  missionProgress = -1;
  // The player counts as one more competitor: 3 racers give places 1 to 4.
  missionProgressMax = static_cast<float>(racers.size()) + 1;
  for (size_t i = 0; i < racers.size(); ++i) {
    ANAVO_Vehicle* r = racers[i].get();
    if (!r) continue;
    SetControl(*r, false);
    r->damage = 0;
    // A racer that finished the last race would otherwise count as across the line at once.
    r->finished = false;
    // The index check covers racers listed after the poses were recorded. A start practically at
    // the origin counts as not recorded, so that racer stays where it is.
    if (i < initialPositions.size() && initialPositions[i].sqrMagnitude() >= 1e-10f)
      VEKO::Transport(r->CarController(), initialPositions[i], initialRotations[i]);
    // Must follow the transport, so the nearest waypoint is sought from the start position and not
    // from where the last race ended.
    r->GetClosestWaypoint();
  }
}

void NAVO_MissionObjective_Race::OnMissionStarted() {
  for (const auto& ref : racers)
    if (ANAVO_Vehicle* r = ref.get()) SetControl(*r, true);
}

int NAVO_MissionObjective_Race::SortOrder(const NAVO_RacePositioner& positioner1,
                                          const NAVO_RacePositioner& positioner2) {
  // Distances of 120 and 90 give -1, which puts the 120 first; equal distances give 0.
  if (positioner2.totalDistance < positioner1.totalDistance) return -1;
  return positioner2.totalDistance > positioner1.totalDistance ? 1 : 0;
}

void NAVO_MissionObjective_Race::Update() {
  totalRacers = static_cast<int>(racers.size());
  // Empty entries count towards the total but not as remaining: 3 entries with one empty and one
  // finished leave 1 remaining.
  remainingRacers = 0;
  for (const auto& r : racers)
    if (r && !r->finished) ++remainingRacers;
  // Positioners destroyed from outside drop out of the ranking.
  std::erase_if(positioners, [](const engine::Ref<NAVO_RacePositioner>& p) { return !p; });
  // The comparison dereferences both entries, so the empty ones had to go first. A stable sort
  // keeps tied cars in their previous order, so with all distances equal at the start the player
  // is in place 1.
  std::stable_sort(positioners.begin(), positioners.end(),
                   [](const auto& a, const auto& b) { return SortOrder(*a, *b) < 0; });
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  NAVO_Player* player = gm ? gm->player.get() : nullptr;
  // Stays 0 when there is no player or the player has no positioner in the list.
  int place = 0;
  for (size_t i = 0; i < positioners.size() && player; ++i)
    if (&positioners[i]->sceneObject() == &player->sceneObject()) {
      // Without a current waypoint the previous target position is kept.
      if (engine::Transform* w = positioners[i]->currentWaypoint.get()) missionTargetPosition = w->position();
      place = static_cast<int>(i) + 1;
      break;
    }
  missionProgress = static_cast<float>(place);
  // Only the loss is decided here; the player's win comes from the finisher's trigger. The total
  // check keeps an empty list from ending the race.
  if (remainingRacers == 0 && totalRacers >= 1) Completed(false);
}

void NAVO_MissionObjective_Race::Completed(bool success) {
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

// PositionerOn returns an existing positioner unchanged, so one left behind would carry its old
// path into the next race.
void NAVO_MissionObjective_Race::OnDisable() {
  // Immediate, so a race entered again in this frame gets fresh positioners.
  for (const auto& ref : racers)
    if (ANAVO_Vehicle* r = ref.get())
      if (auto* p = r->GetComponent<NAVO_RacePositioner>()) world().DestroyImmediate(p);
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance())
    if (NAVO_Player* player = gm->player.get())
      if (auto* p = player->GetComponent<NAVO_RacePositioner>()) world().DestroyImmediate(p);
  positioners.clear();
  remainingRacers = totalRacers = 0;
  missionProgress = -1;
  missionProgressMax = static_cast<float>(racers.size()) + 1;
  NAVO_Events::OnMissionStarted.Unsubscribe(startedSub_);
  // Cleared along with the subscription, so no stale id is kept until the next enable.
  startedSub_ = 0;
}

std::optional<std::vector<std::string>> NAVO_MissionObjective_Race::CheckErrors() {
  std::vector<std::string> errors;
  if (racers.empty()) errors.emplace_back("Missing racer vehicles, assign or create new racer vehicles in the scene!");
  if (!waypointPath)
    errors.push_back("Waypoint path is not selected for " + sceneObject().name() +
                     ", please select it in the scene or create a new one!");
  if (!finisher)
    errors.push_back("Finisher is not selected for " + sceneObject().name() +
                     ", please select it in the scene or create a new one!");
  if (errors.empty()) return std::nullopt;
  return errors;
}
