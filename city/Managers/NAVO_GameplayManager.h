#pragma once
// The hub of a gameplay scene: spawns the player car, runs the game states and missions, pays the score out.
#include <string>
#include <string_view>

#include "city/Base/ANAVO_Manager.h"
#include "city/Base/NAVO_GameStates.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "vehicle/Event/VEKO_EventList.h"

class NAVO_Player;
class NAVO_Marker;
class ANAVO_Mission;

class NAVO_GameplayManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_GameplayManager, ANAVO_Manager)
  using GameState = NAVO_GameStates::GameState;

  static constexpr float kCountdownSeconds = 0.1f;

  GameState gameState = GameState::Stopped;
  GameState lastGameState = GameState::Stopped;
  engine::Ref<NAVO_Player> player;
  engine::Ref<NAVO_SpawnPoint> spawnPoint;
  int lastSelectedVehicleIndex = 0;  ///< catalogue index spawned
  float timeLimit = -1;              ///< s left of the running mission; -1 = no limit
  int countdownToStart = 3;
  bool isDay = true;
  float timeSinceGameStart = 0;  ///< s in state Started
  engine::Ref<ANAVO_Mission> currentMission;
  engine::Ref<ANAVO_Mission> defaultMission;  ///< the free-roam mission
  float lastScore = 0;                        ///< player score already paid out as money
  engine::Ref<NAVO_Marker> m_lastMarker;
  bool isTaskRunning = false;
  int enteringTaskCount = 0;
  int completingTaskCount = 0;
  int quittingTaskCount = 0;
  int lastMissionResult = 0;  ///< how the latest mission ended: 1 won, -1 failed, 0 none yet
  float positionRecordInterval = 5;  ///< s
  engine::Vector3 LastPosition;
  engine::Quaternion LastQuaternion{0, 0, 0, 0};
  engine::Vector3 EnterTaskPosition;
  engine::Quaternion EnterTaskQuaternion{0, 0, 0, 0};
  bool enterTaskRecorded = false;  ///< EnterTaskPosition/Quaternion hold a pose taken on entering a marker

  CD_FIELDS(spawnPoint, countdownToStart, isDay, positionRecordInterval)

  // The scene's manager, found on first use; nullptr outside a gameplay scene.
  static NAVO_GameplayManager* Instance();
  bool OnMission() const;
  // The pose a car leaving a mission is put back to: the one taken on entering its marker. False, with a log
  // line, when none was taken; a zero or non-finite rotation is replaced by `current`, also with a log line.
  bool TaskStartPose(engine::Vector3& position, engine::Quaternion& rotation, engine::Quaternion current) const;

  void SpawnPlayer();
  void SpawnNewPlayer(int carinx);
  void PayFineToBeFree();
  void SaveMoneyInterval();
  void CheckIsDay();

  // Missions.
  void EnteredMarker(NAVO_Marker* marker);
  void EnterNewbieMarker(NAVO_Marker* marker);
  void RestartMarker();
  void StartMission(float countDown);
  engine::Routine StartModeWithCountDown(float countDown);
  engine::Routine WaitSpawnPlayerEnterMission();
  void MissionCompleted(bool success);
  void OverTask();
  void AddTime(int seconds);
  static void EnterTaskCount(int& counter, const std::string& key, const std::string& prefix);
  static void CompletingWaTaskCount(int& counter, const std::string& key, const std::string& prefix);
  static void OverWaTaskCount(int& counter, const std::string& key, const std::string& prefix);

  CD_METHODS(SpawnPlayer, SpawnNewPlayer, PayFineToBeFree, SaveMoneyInterval, CheckIsDay, RestartMarker, StartMission,
             OverTask, AddTime)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void Reset() override;

 private:
  void Spawn(int catalogueIndex, engine::Vector3 position, engine::Quaternion rotation);
  void FinishSpawn();
  void CreateSpawnPoint();
  void SettleScore();
  void EnterMarker(NAVO_Marker* marker, bool newbie);
  void EndMission();
  void StartCountdown();
  engine::Routine RecordPositionRoutine();
  engine::Routine ShowWreckedPanel();
  void OnPlayerWrecked(NAVO_Player* p);
  void OnPlayerBusted(NAVO_Player* p);
  void OnPlayerReleased(NAVO_Player* p);
  void TellTaskList(std::string_view method);

  engine::RoutineHandle recorder_;
  engine::RoutineHandle countdown_;
  VEKO_EventList<>::Id wreckedSub_ = 0, bustedSub_ = 0, releasedSub_ = 0;
};
