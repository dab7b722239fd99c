#pragma once
// The city's surface pictures, painted in code from a seed and written as PNG bytes: asphalt grain, paving
// slabs, kerb stone, grass, and building facades with their lit windows (a colour map and an emission map
// that share one window grid).
#include <cstdint>
#include <string>

namespace citygen {

struct CityTextures {
  // Metres one repeat of each texture covers, which the meshes' texture coordinates follow.
  static constexpr double kGroundTile = 8;     ///< asphalt, sidewalk, grass: u along x, v along z
  static constexpr double kFacadeWidth = 24;   ///< 8 windows of 3 m
  static constexpr double kFacadeHeight = 24;  ///< 8 floors of 3 m
  static constexpr double kKerbTile = 2;

  std::string asphalt, sidewalk, kerb, grass, facade, facadeLit;  ///< PNG files' bytes

  static CityTextures Paint(uint64_t seed);
};

}  // namespace citygen
