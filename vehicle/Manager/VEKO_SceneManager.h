/*
 * Declares the per-scene registry that the static vehicle interface forwards to and other code
 * reads directly through its public fields. The handles are filled by event handlers and
 * RegisterPlayer, the terrain and threading fields by two routines that run over several frames.
 * Readers therefore have to test handles for null and check the finished flags before using the
 * data.
 */
#pragma once
// The scene's vehicle registry: all cars, the player car, the active camera and dashboard, terrains.
#include <memory>
#include <vector>

#include "engine/physics/TerrainData.h"
#include "engine/tasks/Task.h"
#include "vehicle/Base/VEKO_Singleton.h"
#include "vehicle/Event/VEKO_EventList.h"

class VEKO_CarController;
class VEKO_Camera;
class VEKO_UIManager;
namespace engine {
class Camera;
class Terrain;
class PhysicsMaterial;
}  // namespace engine

class VEKO_SceneManager : public VEKO_Singleton<VEKO_SceneManager> {
 public:
  CD_COMPONENT(VEKO_SceneManager, VEKO_Singleton<VEKO_SceneManager>)

  // One scene terrain as the wheels' ground lookup reads it.
  struct Terrains {
    engine::Ref<engine::Terrain> terrain;
    // Shared ownership keeps the height and splat data alive for as long as this slot holds it.
    std::shared_ptr<engine::TerrainData> mTerrainData;
    const engine::PhysicsMaterial* terrainCollider = nullptr;  ///< the terrain collider's material
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    engine::TerrainData::Alphamap mSplatmapData;  ///< (row z, column x, layer)
    // Layers per alphamap cell, worked out from the size of the weights array; 0 for an empty map.
    float mNumTextures = 0;
  };

  // Write through RegisterPlayer or DeRegisterPlayer; setting the handle directly skips the camera
  // target.
  engine::Ref<VEKO_CarController> activePlayerVehicle;
  engine::Ref<VEKO_Camera> activePlayerCamera;
  engine::Ref<VEKO_UIManager> activePlayerCanvas;
  engine::Ref<engine::Camera> activeMainCamera;
  // The player car last announced by Update; it lags behind activePlayerVehicle until the next
  // Update.
  engine::Ref<VEKO_CarController> lastPlayerVehicle;
  bool registerLastVehicleAsPlayer = true;
  bool disableUIWhenNoPlayerVehicle = false;
  bool mutlithreadingSupported = false;
  std::vector<engine::Ref<VEKO_CarController>> allVehicles;
  std::vector<engine::Ref<engine::Terrain>> allTerrains;
  // Parallel to allTerrains, same index. Valid once terrainsInitialized is true.
  std::vector<Terrains> terrains;
  bool terrainsInitialized = false;
  bool multithreadStarted = false;
  bool multithreadFinished = false;

  CD_FIELDS(registerLastVehicleAsPlayer, disableUIWhenNoPlayerVehicle)

  void RegisterPlayer(VEKO_CarController* playerVehicle);
  void RegisterPlayer(VEKO_CarController* playerVehicle, bool isControllable);
  void RegisterPlayer(VEKO_CarController* playerVehicle, bool isControllable, bool engineState);
  void DeRegisterPlayer();
  void Transport(engine::Vector3 position, engine::Quaternion rotation);
  void Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation);
  void Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation,
                 bool resetVelocity);
  void ChangeCamera();
  static void SetBehavior(int behaviorIndex);

  CD_METHODS(DeRegisterPlayer, ChangeCamera)

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine GetAllTerrains();
  engine::Routine CheckMultithreading();
  void CheckCamera();
  void Place(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation, bool clearMotion);

  // Event subscription ids in the order Awake made them; OnDestroy depends on that order.
  std::vector<uint64_t> subscriptions_;
};
