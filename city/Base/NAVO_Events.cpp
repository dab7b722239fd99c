/*
 * Raises the game's events: the subscribed handlers run first, then a log line is written. Mission
 * changes and completions are also passed on to the traffic spawner's own signals. Because the log
 * line comes last, it describes the state the handlers left behind.
 */
#include "city/Base/NAVO_Events.h"

#include <string>

#include "city/Player/NAVO_Player.h"
#include "engine/core/Log.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"

namespace {

// The name is read at the moment of the raise: the car may have been renamed since it spawned.
std::string PlayerName(const NAVO_Player* player) { return engine::Alive(player) ? player->name() : std::string(); }

}  // namespace

// NAVO::ChangeMoney calls this after saving, so a handler that asks for the balance gets the new
// one.
void NAVO_Events::Event_OnMoneyChanged() {
  OnMoneyChanged.Raise();
  engine::Log::InfoText("Player money changed.");
}
void NAVO_Events::Event_OnMoneyDiamond() {
  OnDiamondChanged.Raise();
  engine::Log::InfoText("Player Diamond changed.");
}
void NAVO_Events::Event_OnVehicleChangedMM() {
  OnVehicleChangedMM.Raise();
  engine::Log::InfoText("Player vehicle changed in the main menu.");
}
void NAVO_Events::Event_GameStateChanged(NAVO_GameStates::GameState gameState) {
  OnGameStateChanged.Raise(gameState);
  const auto& names = engine::EnumNames<NAVO_GameStates::GameState>::names();
  // A value beyond the name table is logged as its number: 3 gives "Started", 7 gives "7". A
  // negative value turns into a huge index here and takes the same way out.
  auto i = static_cast<size_t>(gameState);
  engine::Log::InfoText("Game state has been changed to: " +
                        (i < names.size() ? names[i] : std::to_string(static_cast<int>(gameState))) + ".");
}
void NAVO_Events::Event_OnMissionStarted() {
  OnMissionStarted.Raise();
  engine::Log::InfoText("Mission has been started.");
}
void NAVO_Events::Event_OnMissionCountdownStarted() {
  OnMissionCountdownStarted.Raise();
  engine::Log::InfoText("Mission has been countdowned.");
}
void NAVO_Events::Event_OnMissionChanged() {
  OnMissionChanged.Raise();
  // Traffic listeners hear of the change only after the hub's own handlers have run.
  ZELM_TrafficSpawner::OnMissionChangedSignal.Raise();
  engine::Log::InfoText("Mission has been changed.");
}
void NAVO_Events::Event_OnMissionCompleted() {
  OnMissionCompleted.Raise();
  // Same order as for a mission change: hub first, traffic second.
  ZELM_TrafficSpawner::OnMissionCompletedSignal.Raise();
  engine::Log::InfoText("Mission has been completed.");
}
void NAVO_Events::Event_OnLocalPlayerSpawned(NAVO_Player* player) {
  OnLocalPlayerSpawned.Raise(player);
  engine::Log::InfoText("Player named " + PlayerName(player) + " spawned.");
}
void NAVO_Events::Event_OnLocalPlayerWrecked(NAVO_Player* player) {
  OnLocalPlayerWrecked.Raise(player);
  engine::Log::InfoText("Player named " + PlayerName(player) + " wrecked.");
}
void NAVO_Events::Event_OnLocalPlayerBusted(NAVO_Player* player) {
  OnLocalPlayerBusted.Raise(player);
  engine::Log::InfoText("Player named " + PlayerName(player) + " busted.");
}
void NAVO_Events::Event_OnLocalPlayerReleased(NAVO_Player* player) {
  OnLocalPlayerReleased.Raise(player);
  engine::Log::InfoText("Player named " + PlayerName(player) + " released.");
}
// The impulse goes to the handlers only; the log line leaves it out.
void NAVO_Events::Event_OnCollision(float impulse) {
  OnCollision.Raise(impulse);
  engine::Log::InfoText("Player collided.");
}
void NAVO_Events::Event_OnQualityChanged() {
  OnQualityChanged.Raise();
  engine::Log::InfoText("Quality has been changed.");
}
void NAVO_Events::Event_OnAudioChanged() {
  OnAudioChanged.Raise();
  engine::Log::InfoText("Audio has been changed.");
}
// NAVO::PauseGame calls this once the time scale is 0 and the audio is paused, so handlers must
// not wait on scaled time.
void NAVO_Events::Event_OnPaused() {
  OnPaused.Raise();
  engine::Log::InfoText("Paused the game.");
}
void NAVO_Events::Event_OnResumed() {
  OnResumed.Raise();
  engine::Log::InfoText("Resumed the game.");
}
// Comes after the menu scene's load has been requested, not before.
void NAVO_Events::Event_OnMainMenu() {
  OnMainMenu.Raise();
  engine::Log::InfoText("Returned to the main menu.");
}
