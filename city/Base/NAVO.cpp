/*
 * Reads and changes the one shared profile, and drives pause, scene changes and traffic for the
 * rest of the game. Profile setters load first, change the data in place and then save, so a
 * change is not made on top of unloaded data. Money and diamond changes raise their event last,
 * when handlers can already read the new balance. Stored car and scene indexes are checked when
 * they are used, not when they are set.
 */
#include "city/Base/NAVO.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "city/Base/NAVO_Events.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Vehicle/ZELM_CarController.h"

float NAVO::savedTimeScale = -1;

namespace {

NAVO_SaveData& Data() { return NAVO_SaveGameManager::saveData; }

// Held at the ends of int rather than wrapped round, with a line in the log when that happens.
int SaturatingAdd(int a, int b, const char* what) {
  // Adding in 64 bits cannot overflow, so the clamp sees the true sum: 2147483600 + 100 gives
  // 2147483700, which is held at 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  const int64_t held = std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (held != sum) engine::Log::Warning("NAVO: {} {} + {} is out of range; held at {}", what, a, b, held);
  return static_cast<int>(held);
}

// Logs once per run that the settings record is missing, so a per-frame reader does not flood the log.
void WarnSettingsMissing() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  engine::Log::Warning("NAVO: settings record NAVO_Settings is missing; the profile keeps the values of its file.");
}

// The finite test comes first because clamp would let a NaN through. An infinite volume also takes
// the fallback, while 1.4 becomes 1.
float FiniteVolume(float volume, float fallback) {
  if (std::isfinite(volume)) return std::clamp(volume, 0.0f, 1.0f);
  engine::Log::Warning("NAVO: volume {} is not a number; using {}", volume, fallback);
  return fallback;
}

}  // namespace

// While firstGameplay is set, each call writes the settings' name, money and car over the profile
// again. That is why the setters of those three clear the flag before the next Load.
void NAVO::Load() {
  NAVO_SaveGameManager::Load();
  NAVO_SaveData& d = Data();
  if (!d.firstGameplay) return;
  NAVO_Settings* s = NAVO_Settings::Instance();
  if (!s) {
    WarnSettingsMissing();
    return;
  }
  d.playerName = s->defaultPlayerName;
  d.playerMoney = s->defaultMoney;
  d.selectedVehicle = s->defaultSelectedVehicleIndex;
  // A volume the player chose, or one already in the file, outlives the first-play defaults.
  if (!NAVO_SaveGameManager::audioVolumeKnown) d.audioVolume = s->defaultAudioVolume;
  if (!NAVO_SaveGameManager::musicVolumeKnown) d.musicVolume = s->defaultMusicVolume;
}

bool NAVO::Save() { return NAVO_SaveGameManager::Save(); }

int NAVO::GetMoney() {
  Load();
  return Data().playerMoney;
}

// The amount is signed and there is no floor at zero: 100 with -500 gives -400, so a price has to
// be checked before the call.
void NAVO::ChangeMoney(int amount) {
  Load();
  Data().playerMoney = SaturatingAdd(Data().playerMoney, amount, "money");
  Data().firstGameplay = false;
  Save();
  NAVO_Events::Event_OnMoneyChanged();
}

int NAVO::GetDiamond() {
  Load();
  return Data().playerDiamond;
}

void NAVO::ChangeDiamond(int amount) {
  Load();
  Data().playerDiamond = SaturatingAdd(Data().playerDiamond, amount, "diamonds");
  Data().firstGameplay = false;
  Save();
  NAVO_Events::Event_OnMoneyDiamond();
}

bool NAVO::IsOwnedVehicle(int vehicleIndex) {
  Load();
  const auto& owned = Data().ownedVehicles;
  return std::find(owned.begin(), owned.end(), vehicleIndex) != owned.end();
}

// An index is added once only, so unlocking an owned car changes nothing in the list; the profile
// is saved either way.
void NAVO::UnlockVehicle(int vehicleIndex) {
  Load();
  auto& owned = Data().ownedVehicles;
  if (std::find(owned.begin(), owned.end(), vehicleIndex) == owned.end()) owned.push_back(vehicleIndex);
  Save();
}

void NAVO::LockVehicle(int vehicleIndex) {
  Load();
  auto& owned = Data().ownedVehicles;
  owned.erase(std::remove(owned.begin(), owned.end(), vehicleIndex), owned.end());
  Save();
}

void NAVO::UnlockAllVehicles() {
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  if (!c) return;
  // Indexes for which the catalogue finds no car are skipped. Each unlock loads and saves the
  // profile by itself.
  for (int i = 0; i < static_cast<int>(c->playerVehicles.size()); ++i)
    if (c->Find(i)) UnlockVehicle(i);
}

// The default car is locked too, but the next GetVehicle makes it owned again.
void NAVO::LockAllVehicles() {
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  if (!c) return;
  for (int i = 0; i < static_cast<int>(c->playerVehicles.size()); ++i)
    if (c->Find(i)) LockVehicle(i);
}

int NAVO::GetVehicle() {
  NAVO_Settings* s = NAVO_Settings::Instance();
  int fallback = s ? s->defaultSelectedVehicleIndex : 0;
  UnlockVehicle(fallback);
  Load();
  int selected = Data().selectedVehicle;
  NAVO_PlayerVehicles* c = NAVO_PlayerVehicles::Instance();
  // Without a catalogue the stored index is returned unchecked. The fallback is only returned;
  // selectedVehicle keeps its stored value.
  if (c && !c->Find(selected)) {
    engine::Log::Warning("NAVO: stored vehicle index {} names no car of the {}-car catalogue; using car {}.", selected,
                         c->playerVehicles.size(), fallback);
    return fallback;
  }
  return selected;
}

void NAVO::SetVehicle(int vehicleIndex) {
  Load();
  Data().selectedVehicle = vehicleIndex;
  Data().firstGameplay = false;
  Save();
}

int NAVO::GetScene() {
  Load();
  return Data().selectedScene;
}

void NAVO::SetScene(int sceneIndex) {
  Load();
  Data().selectedScene = sceneIndex;
  Save();
}

std::string NAVO::GetPlayerName() {
  Load();
  return Data().playerName;
}

void NAVO::SetPlayerName(const std::string& playerName) {
  Load();
  Data().playerName = playerName;
  Data().firstGameplay = false;
  Save();
}

float NAVO::GetAudioVolume() {
  Load();
  return Data().audioVolume;
}

void NAVO::SetAudioVolume(float volume) {
  volume = FiniteVolume(volume, 1.0f);
  engine::AudioListener::SetVolume(volume);
  // Load has to come before the assignment, since on a first play it may put the default volume in
  // place. The known flag then keeps later loads from doing so.
  Load();
  Data().audioVolume = volume;
  NAVO_SaveGameManager::audioVolumeKnown = true;
  Save();
}

float NAVO::GetMusicVolume() {
  Load();
  return Data().musicVolume;
}

// Only stores the value; unlike SetAudioVolume it does not touch the listener.
void NAVO::SetMusicVolume(float volume) {
  volume = FiniteVolume(volume, 0.65f);
  Load();
  Data().musicVolume = volume;
  NAVO_SaveGameManager::musicVolumeKnown = true;
  Save();
}

bool NAVO::IsFirstGameplay() {
  Load();
  return Data().firstGameplay;
}

void NAVO::SetFirstGameplay() { Data().firstGameplay = false; }

void NAVO::PauseGame() {
  // Saved only while still -1, so a second pause does not store the 0 set by the first. From a
  // scale of 1, pausing twice and resuming gives 1 again.
  if (savedTimeScale == -1) savedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
  NAVO_Events::Event_OnPaused();
}

void NAVO::ResumeGame() {
  // A resume with no pause before it takes the current scale, so the next line changes nothing.
  if (savedTimeScale == -1) savedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(savedTimeScale);
  engine::AudioListener::SetPause(false);
  engine::AudioListener::SetVolume(GetAudioVolume());
  NAVO_Events::Event_OnResumed();
}

void NAVO::MainMenu() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The stored key makes the analytics event go out on the first return only; ResetGame wipes the
  // store, after which it can go out once more.
  if (!store.HasKey("Game_First_ReturnHome")) {
    store.SetInt("Game_First_ReturnHome", 1);
    store.Save();
    NAVO_Analytics::LogToBoth("Game_First_ReturnHome");
  }
  engine::World::Current().LoadScene(kMainMenuBuildIndex);
  NAVO_Events::Event_OnMainMenu();
}

void NAVO::StartGameplayScene() {
  engine::World& world = engine::World::Current();
  int scene = GetScene();
  int count = static_cast<int>(world.buildList().size());
  // With five scenes in the build list, 2 to 4 are valid: a stored 7 starts scene 2. With two
  // scenes or fewer nothing is loaded. The stored index is not corrected.
  if (scene < kFirstGameplayBuildIndex || scene >= count) {
    if (count <= kFirstGameplayBuildIndex) {
      engine::Log::Error("NAVO: the build list holds no gameplay scene; stored scene {} is not started.", scene);
      return;
    }
    engine::Log::Warning("NAVO: stored scene {} is not a gameplay scene; starting the first gameplay scene ({}).",
                         scene, kFirstGameplayBuildIndex);
    scene = kFirstGameplayBuildIndex;
  }
  world.LoadScene(scene);
}

void NAVO::RestartGame() {
  engine::World& world = engine::World::Current();
  world.LoadScene(world.activeScene().buildIndex());
}

void NAVO::ResetGame() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // Clears the whole shared store, including keys that other code keeps there, not just the
  // profile's file.
  store.DeleteAll();
  store.Save();
  NAVO_SaveGameManager::Delete();
  RestartGame();
}

void NAVO::DisableTrafficForAWhile() {
  ZELM_SceneManager* traffic = ZELM_SceneManager::Instance();
  if (!traffic) return;
  // A car switched off leaves the registry's list: walk a copy.
  const std::vector<engine::Ref<ZELM_CarController>> cars = traffic->allVehicles;
  // The copy holds references, so a car destroyed while others are being switched off reads as
  // null and is skipped.
  for (const auto& car : cars)
    if (ZELM_CarController* c = car.get()) c->sceneObject().SetActive(false);
}
