#pragma once
// A terrain in the scene: its data placed at the object's position; the list of active terrains.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/TerrainData.h"

namespace engine {

class Terrain : public Component {
 public:
  CD_COMPONENT(Terrain, Component)
  Terrain();
  ~Terrain() override;
  std::shared_ptr<TerrainData> terrainData;
  CD_FIELDS(terrainData)

  // Corner of the terrain with the smallest x and z (the object's world position).
  Vector3 GetPosition() const;
  // World height of the surface below `worldPosition`, relative to the terrain's position.
  float SampleHeight(Vector3 worldPosition) const;

  // Enabled terrains on active objects, in the order they were enabled.
  static const std::vector<Terrain*>& activeTerrains();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
