#pragma once
// Keeps a few traffic cars alive in a ring around the camera from a pool made once at start: once per
// interval it places pooled cars on free lane spots in the ring, each frame it switches off cars beyond it,
// and while a mission runs it hides the whole pool and brings the same cars back afterwards.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Random.h"
#include "traffic/Vehicle/ZELM_Core.h"

#include "engine/render/Camera.h"
class ZELM_Waypoint;

class ZELM_TrafficSpawner : public ZELM_Core {
 public:
  CD_COMPONENT(ZELM_TrafficSpawner, ZELM_Core)

  struct TrafficVehicle {
    std::string trafficVehicle;  ///< template name
    int amount = 100;
    CD_PLAIN_FIELDS(trafficVehicle, amount)
  };
  enum class FollowType { FollowCamera = 0, ParentCamera = 1, Off = 2 };

  std::vector<TrafficVehicle> trafficVehicles;
  int maximumActiveVehicles = 6;
  float radius = 300;
  float closeRadius = 150;
  bool autoCalculateCloseRadius = true;
  bool ignoreCloseRadiusOnEnable = true;
  engine::Ref<engine::Camera> mainCamera;
  bool checkMainCameraRuntime = false;
  FollowType followType = FollowType::FollowCamera;
  bool dontSpawnBehindCamera = false;
  bool disableVehiclesBehindCamera = false;
  float distanceToDisable = 50;
  std::vector<engine::Ref<ZELM_CarController>> spawnedTrafficVehicles;
  engine::Ref<engine::Transform> container;
  int checkTrafficPerSecond = 1;
  bool isNight = false;
  std::vector<engine::Ref<ZELM_Waypoint>> waypointsInRadius;

  CD_FIELDS(trafficVehicles, maximumActiveVehicles, radius, closeRadius, autoCalculateCloseRadius,
            ignoreCloseRadiusOnEnable, mainCamera, checkMainCameraRuntime, followType, dontSpawnBehindCamera,
            disableVehiclesBehindCamera, distanceToDisable, checkTrafficPerSecond, isNight)

  static inline engine::Event<ZELM_TrafficSpawner*> OnSpawnerSpawned;
  // The game framework forwards its "mission changed" and "mission completed" events here; the traffic
  // package sits below it and cannot listen to them itself.
  static inline engine::Event<> OnMissionChangedSignal;
  static inline engine::Event<> OnMissionCompletedSignal;

  // How a police copy joins the police: set by the game framework. Without it, or when it answers that no
  // police manager or no police component is there, the copy stays a plain traffic car (with a log line).
  enum class PoliceRegistration { Added, NoPoliceManager, NoPoliceComponent };
  static inline std::function<PoliceRegistration(ZELM_CarController&)> registerPolice;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void CreateAllVehicles();
  void Check();
  bool CheckTraffic(ZELM_CarController& car);
  void GetClosestWaypoints();
  void ActivateVehicle(ZELM_CarController& car, bool active);
  void DeactivateVehicle(ZELM_CarController& car);
  void CheckIsNight();
  void NAVO_Events_OnMissionChanged();
  void NAVO_Events_OnMissionCompleted();
  bool poolHidden() const { return hidden_; }
  int ActiveCount() const;
  engine::Random& random() { return random_; }

 private:
  engine::Routine IgnoreCloseRadius();
  bool BehindCamera(engine::Vector3 position) const;

  engine::Random random_;
  bool hidden_ = false;
  std::vector<engine::Ref<ZELM_CarController>> activeBeforeMission_;
  // The close radius saved while it is ignored after enabling; put back if the wait is cut short.
  bool closeRadiusSaved_ = false;
  float savedCloseRadius_ = 0;
  bool savedAutoCalculate_ = false;
  engine::RoutineHandle ignoreRoutine_;
};

CD_ENUM_NAMES(ZELM_TrafficSpawner::FollowType, "FollowCamera", "ParentCamera", "Off")
