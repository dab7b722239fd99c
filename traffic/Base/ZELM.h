#pragma once
// The traffic package's static interface: building and editing the lane network while a level is made,
// preparing traffic car models, and the few helpers the traffic car uses while driving.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "traffic/Base/ZELM_VehicleTypes.h"

namespace engine {
class Transform;
class SceneObject;
class AudioSource;
class AudioClip;
}  // namespace engine
class ZELM_Lane;
class ZELM_Waypoint;
class ZELM_CarController;
class ZELM_SceneManager;

class ZELM {
 public:
  // ---- lanes and waypoints ----
  static engine::Transform& LaneContainer();
  static ZELM_Lane& CreateNewLane();
  static ZELM_Lane& CreateNewLaneWithWaypoints(const std::vector<engine::Vector3>& waypointPositions, float radius,
                                               float speed);
  static ZELM_Waypoint& CreateNewWaypoint(ZELM_Lane& lane, engine::Vector3 position, float createWithRadius,
                                          float createWithSpeed);
  static ZELM_Waypoint& CreateNextWaypoint(ZELM_Lane& lane, engine::Vector3 position, float createWithRadius,
                                           float createWithSpeed);
  static ZELM_Waypoint& CreatePreviousWaypoint(ZELM_Lane& lane, engine::Vector3 position, float createWithRadius,
                                               float createWithSpeed);
  static void InsertWaypoint(ZELM_Lane& lane, ZELM_Waypoint& waypoint, int index);
  // False (with a log line) for a minimum distance that is not positive: the halving would never end.
  static bool AddWaypointsBetween(ZELM_Waypoint& wp1, ZELM_Waypoint& wp2, float minimumDistance);
  static void ReOrderWaypoints(ZELM_Lane& lane);
  static ZELM_Waypoint* FindFirstWaypointOfLane(const ZELM_Lane& lane);
  static ZELM_Waypoint* FindLastWaypointOfLane(const ZELM_Lane& lane);
  static void CloseCircuit(ZELM_Lane& lane);
  static void BreakCircuit(ZELM_Lane& lane);
  static void ReverseCircuit(ZELM_Lane& lane);
  static void AlignX(ZELM_Lane& lane) { Align(lane, 0, "X"); }
  static void AlignY(ZELM_Lane& lane) { Align(lane, 1, "Y"); }
  static void AlignZ(ZELM_Lane& lane) { Align(lane, 2, "Z"); }

  // ---- scene-wide ----
  static void UpdateEverything();
  static engine::SceneObject* CreateSceneManager();
  static void CheckHeadlights();

  // ---- vehicle set-up and driving helpers ----
  static bool EqualVehicleType(ZELM_VehicleTypes::VehicleType vehicleType, const ZELM_Lane& lane);
  static engine::Vector3 ClampVector(engine::Vector3 value, engine::Vector3 first, engine::Vector3 second);
  static engine::Vector3 NearestPointOnLine(engine::Vector3 linePnt, engine::Vector3 lineDir, engine::Vector3 point);
  static engine::AudioSource& NewAudioSource(engine::SceneObject& go, engine::Vector3 localPosition,
                                             const std::string& audioName, float minDistance, float maxDistance,
                                             float volume, std::shared_ptr<engine::AudioClip> audioClip, bool loop,
                                             bool playNow);
  // Replaces any wheel colliders made before; false (with the error line) when a wheel model is missing.
  static bool CreateWheelColliders(ZELM_CarController& carController);

 private:
  static ZELM_Waypoint& NewWaypoint(ZELM_Lane& lane, engine::Vector3 position, float radius, float speed);
  static void AddBetween(ZELM_Waypoint& wp1, ZELM_Waypoint& wp2, float minimumDistance);
  static void Align(ZELM_Lane& lane, int axis, const char* axisName);
};
