/*
 * Runs a gameplay scene: Awake prepares the free-roam mission and loads the counters, Start spawns
 * the car and begins a countdown, and Update announces state changes and runs down the mission
 * clock. Free roam is itself a mission, so being on a mission means that currentMission differs
 * from defaultMission. Entering a marker swaps the current mission and restarts the countdown;
 * finishing, failing and giving up all pass through EndMission, which swaps the default back. The
 * player's score becomes money through lastScore, which must be settled before a car is destroyed.
 */
#include "city/Managers/NAVO_GameplayManager.h"

#include <cmath>
#include <set>

#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO.h"
#include "city/Base/NAVO_Events.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjectivePosition.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/Settings/NAVO_Settings.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "city/UI/NewItemPanel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_GameplayManager)

namespace {

// Logs a missing asset or record once per name, so a respawn loop does not repeat it.
bool FirstTime(const std::string& what) {
  // Static, so the names outlive the manager and a reloaded scene does not log them again. The
  // insert reports true just for a name that was not there yet.
  static std::set<std::string> seen;
  return seen.insert(what).second;
}

// A recorded rotation that was never set is all zeros, which is no rotation at all.
engine::Quaternion UsableRotation(engine::Quaternion q) {
  float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // The threshold is on the squared length, so it catches lengths below 0.001. Other values are
  // passed on as they are, without normalising.
  return n < 1e-6f ? engine::Quaternion::identity() : q;
}

// Mission object lists and UI slots may hold empty references, which this skips.
void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Stores the new value on every call but reports only the 1st, 2nd, 3rd, 5th and 10th. With the
// prefix Game_EnteringTask the fifth entry logs Game_EnteringTask_5, while the fourth and the
// eleventh log nothing.
void Count(int& counter, const std::string& key, const std::string& prefix) {
  ++counter;
  engine::KeyValueStore::Shared().SetInt(key, counter);
  switch (counter) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 10: NAVO_Analytics::LogToBoth(prefix + "_" + std::to_string(counter)); break;
    default: break;
  }
}

}  // namespace

NAVO_GameplayManager* NAVO_GameplayManager::Instance() {
  static engine::Ref<NAVO_GameplayManager> cache;
  // The search is repeated as long as the reference is empty, and it is skipped when no world
  // exists yet.
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_GameplayManager>());
  return cache.get();
}

// Compares identity, not content. When either reference is empty the answer is false, so without a
// default mission MissionCompleted and OverTask return without doing anything.
bool NAVO_GameplayManager::OnMission() const {
  return currentMission && defaultMission && currentMission.get() != defaultMission.get();
}

// ---- life ----

void NAVO_GameplayManager::Awake() {
  NAVO::ResumeGame();
  // Has to be read before Start, because SpawnPlayer takes the car from this index.
  lastSelectedVehicleIndex = NAVO::GetVehicle();
  engine::Log::InfoText("lastSelectedVehicleIndex:" + std::to_string(lastSelectedVehicleIndex));
  NAVO_Settings* settings = NAVO_Settings::Instance();
  if (!settings) {
    if (FirstTime("NAVO_Settings"))
      engine::Log::Error("NAVO_GameplayManager: settings record NAVO_Settings is missing.");
  } else if (!settings->defaultMission.empty()) {
    // The free-roam mission is data: one inactive copy under the manager stands for it.
    if (auto tmpl = engine::Assets::Template(settings->defaultMission)) {
      if (engine::SceneObject* copy = world().Instantiate(*tmpl, &sceneObject())) {
        copy->SetActive(false);
        defaultMission.Reset(copy->GetComponent<ANAVO_Mission>());
        if (!defaultMission && FirstTime(settings->defaultMission))
          engine::Log::Error("NAVO_GameplayManager: default mission template {} has no mission on its root.",
                             settings->defaultMission);
      }
    }
  }
  currentMission = defaultMission;
  // Starting with both states equal means that Update's first announcement is a real change.
  lastGameState = gameState;
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The counts continue from the stored values, so the reported milestones span sessions and are
  // not per scene.
  enteringTaskCount = store.GetInt("Game_EnteringTask", 0);
  completingTaskCount = store.GetInt("Game_CompletingTask", 0);
  quittingTaskCount = store.GetInt("Game_QuittingTask", 0);
}

void NAVO_GameplayManager::OnEnable() {
  // The handlers hold a reference instead of a bare this and check it on each call, so an event
  // that arrives after the manager is gone does nothing.
  engine::Ref<NAVO_GameplayManager> self(this);
  bustedSub_ = NAVO_Events::OnLocalPlayerBusted.Subscribe([self](NAVO_Player* p) {
    if (auto* s = self.get()) s->OnPlayerBusted(p);
  });
  releasedSub_ = NAVO_Events::OnLocalPlayerReleased.Subscribe([self](NAVO_Player* p) {
    if (auto* s = self.get()) s->OnPlayerReleased(p);
  });
  wreckedSub_ = NAVO_Events::OnLocalPlayerWrecked.Subscribe([self](NAVO_Player* p) {
    if (auto* s = self.get()) s->OnPlayerWrecked(p);
  });
}

void NAVO_GameplayManager::OnDisable() {
  NAVO_Events::OnLocalPlayerBusted.Unsubscribe(bustedSub_);
  NAVO_Events::OnLocalPlayerReleased.Unsubscribe(releasedSub_);
  NAVO_Events::OnLocalPlayerWrecked.Unsubscribe(wreckedSub_);
  bustedSub_ = releasedSub_ = wreckedSub_ = 0;
}

void NAVO_GameplayManager::Start() {
  SpawnPlayer();
  StartCountdown();
  // Runs once, 1.5 s into the scene, and reaches the vehicles registered by then. The score is
  // paid out every second from the first second on.
  Invoke("CheckIsDay", 1.5f);
  InvokeRepeating("SaveMoneyInterval", 1, 1);
}

void NAVO_GameplayManager::Update() {
  // gameState is a public field that can be written directly, so changes are found by comparison.
  // If it is set twice between two updates, only the last value is announced.
  if (gameState != lastGameState) {
    if (NAVO_Player* p = player.get())
      if (VEKO_CarController* car = p->CarController())
        // A wrecked or busted car stays without control whatever the state.
        car->canControl = gameState == GameState::Started && p->Alive() && !p->busted;
    NAVO_Events::Event_GameStateChanged(gameState);
    // Set after the event, so listeners can still read the previous state from lastGameState.
    lastGameState = gameState;
  }
  if (lastGameState == GameState::Started) {
    // The clock runs only in the Started state, so the countdown costs the player no time.
    if (timeLimit != -1 && timeLimit > 0) timeLimit -= engine::Time::deltaTime();
    if (timeLimit != -1 && timeLimit <= 0) {
      // Back to "no limit" before the mission is failed, so one expiry is handled once. With 0.01
      // s left and a 0.02 s frame the value drops to -0.01, becomes -1 here and no longer passes
      // the test on the next frame.
      timeLimit = -1;
      if (OnMission()) MissionCompleted(false);
    }
    timeSinceGameStart += engine::Time::deltaTime();
  }
  if (timeSinceGameStart < 0) timeSinceGameStart = 0;
}

void NAVO_GameplayManager::Reset() {
  // Fills an empty slot only; a spawn point that is already assigned is kept.
  if (!spawnPoint) CreateSpawnPoint();
}

// ---- spawning ----

void NAVO_GameplayManager::CreateSpawnPoint() {
  engine::SceneObject& o = world().CreateObject("NAVO_SpawnPoint");
  NAVO_SpawnPoint& sp = o.AddComponent<NAVO_SpawnPoint>();
  o.transform().SetPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  // The final place is 1.5 above and 15 ahead of the world origin.
  o.transform().SetPosition(o.transform().position() + engine::Vector3::up() * 1.5f + engine::Vector3::forward() * 15);
  spawnPoint.Reset(&sp);
}

// Reads the score through player, so it must be called before that reference is reset and before
// the old car is destroyed.
void NAVO_GameplayManager::SettleScore() {
  // The departing car's unpaid score is paid now; the new car starts from its own zero.
  SaveMoneyInterval();
  lastScore = 0;
}

void NAVO_GameplayManager::SpawnPlayer() {
  if (NAVO_Player* old = player.get()) {
    engine::Log::ErrorText("Scene already includes player vehicle named " + old->sceneObject().name() +
                           ", Destroying it!");
    SettleScore();
    world().Destroy(&old->sceneObject());
  }
  player.Reset();
  lastScore = 0;
  if (!spawnPoint) {
    engine::Log::ErrorText(
        "Spawn point couldn't found, creating it at vector3 zero. Be sure to create a spawn point and assign it in "
        "the NAVO_GameplayManager!");
    CreateSpawnPoint();
  }
  // The start of a scene uses the spawn point and the selection read in Awake, whereas
  // SpawnNewPlayer takes an index and the last recorded pose.
  Spawn(lastSelectedVehicleIndex, spawnPoint->transform().position(), spawnPoint->transform().rotation());
}

void NAVO_GameplayManager::SpawnNewPlayer(int carinx) {
  if (NAVO_Player* old = player.get()) {
    engine::Log::InfoText("Scene already includes player vehicle named " + old->sceneObject().name() +
                          ", Destroying it!");
    SettleScore();
    world().Destroy(&old->sceneObject());
  }
  player.Reset();
  lastScore = 0;
  // The pose comes from RecordPositionRoutine and can be as old as positionRecordInterval, 5 s by
  // default. Before any recording the rotation is all zeros and becomes identity.
  Spawn(carinx, LastPosition, UsableRotation(LastQuaternion));
}

// Both callers have emptied player before this point, so each early return leaves the scene
// without a player car. An unknown index falls back once to the settings' default car, or to 0
// without settings; lastSelectedVehicleIndex is not rewritten.
void NAVO_GameplayManager::Spawn(int catalogueIndex, engine::Vector3 position, engine::Quaternion rotation) {
  NAVO_PlayerVehicles* catalogue = NAVO_PlayerVehicles::Instance();
  if (!catalogue) {
    if (FirstTime("NAVO_PlayerVehicles"))
      engine::Log::Error("NAVO_GameplayManager: car catalogue NAVO_PlayerVehicles is missing; no player car spawned.");
    return;
  }
  const NAVO_PlayerVehicles::PlayerVehicle* entry = catalogue->Find(catalogueIndex);
  if (!entry) {
    NAVO_Settings* s = NAVO_Settings::Instance();
    int fallback = s ? s->defaultSelectedVehicleIndex : 0;
    engine::Log::Warning("NAVO_GameplayManager: catalogue index {} names no car; spawning car {}.", catalogueIndex,
                         fallback);
    entry = catalogue->Find(fallback);
    if (!entry) {
      if (FirstTime("catalogue-fallback"))
        engine::Log::Error("NAVO_GameplayManager: default catalogue car {} names no car either; no player car spawned.",
                           fallback);
      return;
    }
  }
  auto tmpl = engine::Assets::Template(entry->vehicle);
  if (!tmpl) {
    if (FirstTime(entry->vehicle))
      engine::Log::Error("NAVO_GameplayManager: car template {} is missing; no player car spawned.", entry->vehicle);
    return;
  }
  NAVO_Settings* settings = NAVO_Settings::Instance();
  bool engineOn = settings ? settings->startEngineAtStart : true;
  // The registry must exist before the car wakes, or the car's announcement reaches no one.
  VEKO_SceneManager::Instance();
  VEKO_CarController* car = VEKO::SpawnVEK(*tmpl, position, rotation, true, true, engineOn);
  if (!car) return;
  NAVO_Player* p = car->GetComponent<NAVO_Player>();
  if (!p) {
    engine::Log::Warning("Player vehicle named {} has no NAVO_Player; adding one.", car->sceneObject().name());
    p = &car->sceneObject().AddComponent<NAVO_Player>();
  }
  // Must be set before FinishSpawn, which takes the car from this reference.
  player.Reset(p);
  FinishSpawn();
}

// Sets up lights and customization first and announces the player last, so listeners receive a car
// that is already fitted out. Missing lights or a missing customizer cause a warning and do not
// stop the spawn.
void NAVO_GameplayManager::FinishSpawn() {
  NAVO_Player* p = player.get();
  VEKO_CarController* car = p ? p->CarController() : nullptr;
  if (!car) return;
  const std::string& carName = car->sceneObject().name();
  if (VEKO_Lights* lights = car->Lights()) lights->lowBeamHeadlights = !isDay;
  else
    engine::Log::WarningText("Lights couldn't found on this player vehicle named " + carName +
                             ", please add lights component through the VEKO_CarController!");
  if (VEKO_Customizer* customizer = car->Customizer()) {
    customizer->Load();
    customizer->Initialize();
  } else {
    engine::Log::WarningText("Customizer couldn't found on this player vehicle named " + carName +
                             ", please add customizer component through the VEKO_CarController!");
  }
  NAVO_Events::Event_OnLocalPlayerSpawned(p);
  // One recorder per scene: later spawns reuse it.
  if (!recorder_ || !world().IsRoutineRunning(recorder_)) recorder_ = StartRoutine(RecordPositionRoutine());
}

engine::Routine NAVO_GameplayManager::RecordPositionRoutine() {
  for (;;) {
    // Reads player anew on each round, so the routine carries on when the car is replaced. With no
    // car the last pose is kept, ready for SpawnNewPlayer.
    if (NAVO_Player* p = player.get()) {
      LastPosition = p->transform().position();
      LastQuaternion = p->transform().rotation();
    }
    // A zero or negative interval falls back to 5 s, which keeps the loop from running without a
    // pause.
    co_await engine::WaitForSeconds(positionRecordInterval > 0 ? positionRecordInterval : 5);
  }
}

// Pays the difference between the score and what has been paid already. A score of 12.7 with
// lastScore 0 pays 12 and sets lastScore to 12; at 13.2 the difference of 1.2 pays 1 more. A
// falling score takes money back: 9.5 against 12 gives -2.5, cut towards zero to -2.
void NAVO_GameplayManager::SaveMoneyInterval() {
  NAVO_Player* p = player.get();
  if (!p) return;
  float score = p->Score();
  if (score == lastScore) return;
  // Whole money only; the fraction stays in the score for the next tick.
  double owed = std::trunc(static_cast<double>(score) - lastScore);
  if (owed == 0) return;
  // Clamped before the cast, because converting a double outside the range of int is undefined
  // behaviour.
  int amount = static_cast<int>(std::fmax(std::fmin(owed, 2147483647.0), -2147483648.0));
  lastScore += static_cast<float>(amount);
  NAVO::ChangeMoney(amount);
}

// Pushes isDay out to the vehicles registered at this moment, so it has to be called again after
// isDay changes. A player car spawned later gets its low beam from FinishSpawn.
void NAVO_GameplayManager::CheckIsDay() {
  if (VEKO_SceneManager* registry = VEKO_SceneManager::Instance())
    for (const auto& v : registry->allVehicles)
      if (VEKO_CarController* car = v.get())
        if (VEKO_Lights* lights = car->Lights()) lights->lowBeamHeadlights = lights->highBeamHeadlights = !isDay;
  if (ZELM_SceneManager* traffic = ZELM_SceneManager::Instance())
    for (const auto& v : traffic->allVehicles)
      if (ZELM_CarController* car = v.get()) car->isNight = !isDay;
}

// ---- player events ----

void NAVO_GameplayManager::OnPlayerWrecked(NAVO_Player* p) {
  if (OnMission()) {
    StartRoutine(ShowWreckedPanel());
    return;
  }
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->PlayerWrecked(p);
}

// Gives the wreck two seconds before the panel opens during a mission; in free roam it opens at
// once. The player is read after the wait, so the panel gets the car that is current by then.
engine::Routine NAVO_GameplayManager::ShowWreckedPanel() {
  co_await engine::WaitForSeconds(2);
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->PlayerWrecked(player.get());
}

void NAVO_GameplayManager::OnPlayerBusted(NAVO_Player* p) {
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->PlayerBusted(p);
}

void NAVO_GameplayManager::OnPlayerReleased(NAVO_Player* p) {
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->PlayerReleased(p);
  // Walks over a copy of the list, so a cop that leaves allCops while being restored cannot
  // invalidate the loop.
  if (NAVO_CopsManager* cops = NAVO_CopsManager::Instance())
    for (const auto& c : std::vector<engine::Ref<NAVO_AI_Cop>>(cops->allCops)) cops->RestoreCop(c.get());
}

void NAVO_GameplayManager::PayFineToBeFree() {
  NAVO_Player* p = player.get();
  // Paying frees a busted player; with nobody to free nothing is charged.
  if (!p || !p->busted || !p->Alive()) return;
  // Charged before the release, so the fine is read while the player still counts as busted.
  NAVO::ChangeMoney(-p->Fine());
  p->ReleaseFromBusted();
}

// ---- missions ----

void NAVO_GameplayManager::StartCountdown() {
  // A countdown still in progress must be stopped, or both would set Started and announce the
  // mission start.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = StartRoutine(StartModeWithCountDown(kCountdownSeconds));
}

// The argument is ignored and the wait is kCountdownSeconds, so the value handed to StartMission
// has no effect either. The time limit is loaded before the wait but does not shrink until the
// state is Started.
engine::Routine NAVO_GameplayManager::StartModeWithCountDown(float) {
  ANAVO_Mission* mission = currentMission.get();
  timeLimit = mission && mission->timeLimited ? mission->time : -1;
  gameState = GameState::Countdown;
  NAVO_Events::Event_OnMissionCountdownStarted();
  co_await engine::WaitForSeconds(kCountdownSeconds);
  gameState = GameState::Started;
  NAVO_Events::Event_OnMissionStarted();
}

void NAVO_GameplayManager::StartMission(float) { StartCountdown(); }

bool NAVO_GameplayManager::TaskStartPose(engine::Vector3& position, engine::Quaternion& rotation,
                                         engine::Quaternion current) const {
  const engine::Vector3 p = EnterTaskPosition;
  // On this path both outputs are left untouched, so the caller's values survive.
  if (!enterTaskRecorded || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
    engine::Log::Warning("NAVO_GameplayManager: no pose was taken on entering the mission; the car stays where it is");
    return false;
  }
  position = p;
  const engine::Quaternion q = EnterTaskQuaternion;
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // Any usable length is accepted and scaled to one: (0, 2, 0, 0) has n = 4 and becomes (0, 1, 0,
  // 0). The finite test is needed because an infinite n would pass the comparison.
  if (std::isfinite(n) && n > 1e-6f) {
    rotation = engine::Quaternion::Normalize(q);
  } else {
    engine::Log::Warning("NAVO_GameplayManager: the rotation taken on entering the mission is not usable; the car "
                         "keeps its own");
    rotation = current;
  }
  return true;
}

void NAVO_GameplayManager::EnteredMarker(NAVO_Marker* marker) { EnterMarker(marker, false); }

void NAVO_GameplayManager::EnterNewbieMarker(NAVO_Marker* marker) { EnterMarker(marker, true); }

// Takes the ordinary path, so the start pose is recorded again from where the car is now and the
// entry is counted again. If the mission is still running it is first given up through OverTask.
// With no earlier marker only the error is logged.
void NAVO_GameplayManager::RestartMarker() { EnteredMarker(m_lastMarker.get()); }

void NAVO_GameplayManager::EnterMarker(NAVO_Marker* marker, bool newbie) {
  // Comes before the marker check, so time runs at normal speed again even when there is nothing
  // to enter.
  engine::Time::SetTimeScale(1);
  if (!marker) {
    engine::Log::Error("NAVO_GameplayManager: no marker to enter.");
    return;
  }
  NAVO_Player* p = player.get();
  // The newbie mission records the spawn point's pose and the others record the car's. If the
  // source is missing, the pose from an earlier entry stays in place.
  if (newbie) {
    if (NAVO_SpawnPoint* sp = spawnPoint.get()) {
      EnterTaskPosition = sp->transform().position();
      EnterTaskQuaternion = sp->transform().rotation();
      enterTaskRecorded = true;
    }
  } else if (p) {
    EnterTaskPosition = p->transform().position();
    EnterTaskQuaternion = p->transform().rotation();
    enterTaskRecorded = true;
  }
  ANAVO_Mission* mission = marker->connectedMission.get();
  if (!mission) {
    engine::Log::ErrorText("Mission objective is missing on the marker named : " + marker->sceneObject().name() +
                           ", please create a new mission objective or assign a mission objective for this marker!");
    return;
  }
  // Two missions never run at once: the running one is given up first.
  if (OnMission()) OverTask();
  // Assigned only after OverTask, because EndMission restores the objects of whatever mission
  // currentMission holds at that moment.
  currentMission.Reset(mission);
  m_lastMarker.Reset(marker);
  // Two hours. It must be set before StartCountdown, which copies it into timeLimit, and it counts
  // only if the mission is time-limited.
  if (newbie) mission->time = 7200;
  // The start pose has been recorded above, so leaving the mission can return the car to where it
  // was before this transport.
  if (NAVO_MissionObjectivePosition* to = mission->transportToThisLocation.get())
    if (VEKO_CarController* car = p ? p->CarController() : nullptr)
      VEKO::Transport(car, to->transform().position(), to->transform().rotation());
  mission->sceneObject().SetActive(true);
  // EndMission undoes both lists by setting the opposite states, not by remembering what they were
  // before.
  for (const auto& o : mission->gameobjectsToEnable) SetActive(o.get(), true);
  for (const auto& o : mission->gameobjectsToDisable) SetActive(o.get(), false);
  StartCountdown();
  if (!mission->misssionStartInfo.empty()) NAVO_UI_Informer::Show(mission->misssionStartInfo);
  NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance();
  if (ui) {
    SetActive(ui->MissisonTip.get(), true);
    SetActive(ui->TaskPanel.get(), false);
  }
  NAVO::DisableTrafficForAWhile();
  NAVO_Events::Event_OnMissionChanged();
  NAVO_Analytics::LogToBoth("Game_Mission_EnterTimes");
  if (ui) {
    ui->StartTask();
    SetActive(ui->Btn_RestePoint.get(), false);
  }
  // The newbie mission is neither reported to the task list nor counted as an entered task.
  if (newbie) return;
  TellTaskList("OnTaskEntered");
  EnterTaskCount(enteringTaskCount, "Game_EnteringTask", "Game_EnteringTask");
}

engine::Routine NAVO_GameplayManager::WaitSpawnPlayerEnterMission() {
  // EnterMarker skips the transport when there is no car, so the entry waits until one has been
  // spawned.
  co_await engine::WaitUntil([this] { return static_cast<bool>(player); });
  if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) EnterNewbieMarker(ui->newbieMarker.get());
}

void NAVO_GameplayManager::AddTime(int seconds) {
  // Only a running limit can be lengthened; -1 means there is none.
  if (timeLimit == -1) return;
  timeLimit += static_cast<float>(seconds);
  NAVO_UI_Informer::Show("Added " + std::to_string(seconds) + (seconds > 1 ? " seconds!" : " second!"));
}

void NAVO_GameplayManager::MissionCompleted(bool success) {
  if (!OnMission()) return;
  // Stored before EndMission raises the completed event, so listeners can tell a win from a
  // failure.
  lastMissionResult = success ? 1 : -1;
  ANAVO_Mission* mission = currentMission.get();
  NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance();
  if (!success) {
    if (ui) SetActive(ui->FailPanel.get(), true);
    NAVO_Analytics::LogToBoth("Game_Mission_Fail");
  } else if (mission->rewardPlayer) {
    if (ui) {
      if (::NewItemPanel* panel = ui->NewItemPanel.get()) {
        // Set before the panel is activated, so the amount is there when the panel wakes.
        panel->rewardAmount = mission->reward;
        panel->sceneObject().SetActive(true);
      } else {
        // Without the new-car panel the win panel opens straight away, so the reward is still paid.
        ui->ShowWinPanel(mission->reward);
      }
    }
    TellTaskList("OnTaskCompleted");
    NAVO_Analytics::LogToBoth("Game_Mission_CompletionTimes");
    CompletingWaTaskCount(completingTaskCount, "Game_CompletingTask", "Game_CompletingTask");
  }
  EndMission();
}

// Shared by wins, failures and missions given up, so the completed event fires for all three. The
// default mission is back in place before the event, and OnMission() is therefore already false
// for its listeners.
void NAVO_GameplayManager::EndMission() {
  if (ANAVO_Mission* mission = currentMission.get()) {
    mission->sceneObject().SetActive(false);
    for (const auto& o : mission->gameobjectsToEnable) SetActive(o.get(), false);
    for (const auto& o : mission->gameobjectsToDisable) SetActive(o.get(), true);
  }
  currentMission = defaultMission;
  timeLimit = -1;
  NAVO_Events::Event_OnMissionCompleted();
}

void NAVO_GameplayManager::OverTask() {
  if (!OnMission()) return;
  EndMission();
  // Counts a quit whenever a running mission is given up, including when EnterMarker replaces it
  // with another.
  OverWaTaskCount(quittingTaskCount, "Game_QuittingTask", "Game_QuittingTask");
}

// This and the two methods below do the same work; the counter and the key passed in decide which
// total grows.
void NAVO_GameplayManager::EnterTaskCount(int& counter, const std::string& key, const std::string& prefix) {
  Count(counter, key, prefix);
}
void NAVO_GameplayManager::CompletingWaTaskCount(int& counter, const std::string& key, const std::string& prefix) {
  Count(counter, key, prefix);
}
void NAVO_GameplayManager::OverWaTaskCount(int& counter, const std::string& key, const std::string& prefix) {
  Count(counter, key, prefix);
}

void NAVO_GameplayManager::TellTaskList(std::string_view method) {
  // The task list belongs to the layer above the framework; it is reached by its type name and method table.
  for (engine::Scene* scene : world().loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == "TaskManager") {
          // Returns straight after the call, so the loops never continue over lists that the
          // called method may have changed. Only the first match is told, and without a match
          // nothing happens.
          c->CallMethod(method);
          return;
        }
}
