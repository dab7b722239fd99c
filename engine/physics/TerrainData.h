#pragma once
// Heights and texture-layer weights of a terrain: the data a Terrain shows and a TerrainCollider collides.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Vector.h"

namespace engine {

class TerrainData : public Asset {
 public:
  CD_TYPE(TerrainData, Asset)
  TerrainData();

  // Layer weights of a block of map cells, addressed (row, column, layer) like the whole map.
  struct Alphamap {
    int width = 0, height = 0, layers = 0;
    std::vector<float> weights;                      ///< row-major: ((row * width) + column) * layers + layer
    float at(int row, int column, int layer) const;  // 0 outside the block (logged)
    float& at(int row, int column, int layer);
  };

  Vector3 size{100, 30, 100};    ///< metres: x width, y height of a full-scale sample, z length
  int heightmapResolution = 33;  ///< samples per side
  std::vector<float> heights;    ///< 0..1 of size.y, row-major [z][x], resolution² values
  int alphamapWidth = 16;        ///< map cells along x
  int alphamapHeight = 16;       ///< map cells along z
  int alphamapLayers = 1;        ///< texture layers
  std::vector<float> alphamaps;  ///< row-major [z][x][layer]
  CD_FIELDS(size, heightmapResolution, heights, alphamapWidth, alphamapHeight, alphamapLayers, alphamaps)

  // Resizes the height samples (all zero) and the layer map (layer 0 full).
  void SetHeightmapResolution(int resolution);
  void SetAlphamapResolution(int width, int height, int layers);
  // Height sample at whole indices, 0..1; clamped to the map.
  float GetHeight01(int x, int z) const;
  // World-height (metres above the terrain's origin) at normalised map coordinates 0..1.
  float GetInterpolatedHeight(float u, float v) const;
  void SetHeight01(int x, int z, float value);
  // Layer weights of the block starting at cell (x, y) = (column, row); the block is clipped to the map.
  Alphamap GetAlphamaps(int x, int y, int width, int height) const;
  void SetAlphamaps(int x, int y, const Alphamap& block);
  // Counts edits so colliders rebuild.
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }
  // True when the arrays match the resolutions; a mismatch is logged once with the asset's name.
  bool Validate() const;

 private:
  uint64_t version_ = 0;
};

}  // namespace engine

template <>
struct engine::FieldIO<std::shared_ptr<engine::TerrainData>> : engine::AssetNameFieldIO<engine::TerrainData> {};
