#pragma once
// The navigation mesh of a world's active scene. A scene's stored mesh is "traffic/<scene>.navmesh" in
// the assets folder; a scene without one (or with a damaged one) is baked from its static colliders on
// the bake layers when first asked, with a log line. NavMesh's static calls use the current world.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshSystem : public WorldSystem {
 public:
  explicit NavMeshSystem(World& world);
  ~NavMeshSystem() override;
  static NavMeshSystem& Of(World& world);

  // The mesh of the active scene, loaded or baked on first use; null when the scene has nothing to walk.
  NavMeshData* mesh();
  // Loads the active scene's stored mesh now when it has one, so the first path query of a game (a race's
  // start, a chase) does not build the route table mid-drive; a scene without one still bakes on first use.
  void PreloadStored();
  // Replaces the mesh for the active scene (tests, tools).
  void SetMesh(std::shared_ptr<NavMeshData> mesh);
  // Bakes the active scene's static colliders now and uses the result.
  NavMeshData* Rebake();
  // Bumped whenever the mesh is replaced; agents re-plan when it moves.
  uint64_t version() const { return version_; }

  // What a scene without a stored mesh bakes; no layers means the one named "CityRoad".
  NavMeshBuildSettings settings;
  // Where a scene's stored mesh lives below the assets folder.
  static std::string StoredName(const std::string& sceneName) { return "traffic/" + sceneName + ".navmesh"; }
  // Static, enabled, solid colliders of the loaded scenes on the given layers, as world triangles.
  static NavMeshGeometry CollectGeometry(World& world, LayerMask layers);

 private:
  void Prepare();
  World& world_;
  HandlerId loadedHandler_ = 0;
  bool stale_ = true;
  const Scene* scene_ = nullptr;
  std::shared_ptr<NavMeshData> mesh_;
  uint64_t version_ = 0;
};

class NavMesh {
 public:
  static NavMeshData* Current();
  // The mesh point nearest `point` within `maxDistance` of it.
  static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
  static bool OnMesh(Vector3 point);
  static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
};

}  // namespace engine
