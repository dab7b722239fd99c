#pragma once
// A baked, tiled navigation mesh (Recast builds it, Detour answers queries), and its stored form.
// Stored meshes are outside data: every count, index and size in a file is checked before Detour sees it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/nav/NavMeshTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshRoutes;

class NavMeshData : public Asset {
 public:
  CD_TYPE(NavMeshData, Asset)
  NavMeshData();
  ~NavMeshData() override;
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Bakes the triangles into tiles; null, with the reason in `error`, when nothing walkable came out.
  static std::shared_ptr<NavMeshData> Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                           std::string* error = nullptr);
  // The stored form: a header, the grid's parameters and each tile's Detour data.
  std::vector<uint8_t> Serialize() const;
  // Reads the stored form; null, with the reason in `error`, when any part of it is malformed.
  static std::shared_ptr<NavMeshData> Deserialize(std::span<const uint8_t> bytes, std::string* error = nullptr);

  // Half extents of the two standard searches: whether a point stands on the mesh, and where a wanted
  // destination lands on it.
  static constexpr Vector3 kOnMeshExtents{0.5f, 1.5f, 0.5f};
  static constexpr Vector3 kSnapExtents{10.0f, 10.0f, 10.0f};

  // The mesh point nearest to `point` within the box of `halfExtents` around it.
  bool SamplePosition(Vector3 point, Vector3 halfExtents, NavMeshHit& hit) const;
  bool OnMesh(Vector3 point) const {
    NavMeshHit h;
    return SamplePosition(point, kOnMeshExtents, h);
  }
  // The polygon (Detour reference, 0 for none) and point a path query snaps `point` to: the nearest within
  // kSnapExtents, as Detour's nearest-polygon search over that box answers.
  unsigned Snap(const float* point, float* nearest) const;
  // Path from the mesh point nearest `from` to the one nearest `to` (both snapped with kSnapExtents).
  // Complete when it reaches the target's polygon, partial when it stops short, invalid when an end
  // is off the mesh.
  bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

  // Polygons from `startRef` to `endRef` (Detour references) for a search from `start` to `end`, start first;
  // 0 when there are none. Routes come from the mesh's table; Detour's search answers where the table cannot
  // (another filter, no table for a large mesh, no route: then `partial` is set and the polygons stop at the
  // reachable one nearest the end).
  int FindCorridor(unsigned startRef, unsigned endRef, const float* start, const float* end,
                   const dtQueryFilter& filter, unsigned* polys, int max, bool& partial) const;
  // The corners of the straightest way from `start` to `end` through the corridor `polys` (start first), at most
  // `max` of them, into `corners` (x, y, z each); the count. Each shared edge is read once, where Detour's
  // string pulling reads it again after every corner; the corners are the ones it finds.
  int StraightPath(const float* start, const float* end, const unsigned* polys, int n, float* corners,
                   int max) const;
  // The funnel of StraightPath over portals already read (six floats per pair of polygons, the left end first).
  int Pull(const float* start, const float* end, const unsigned* polys, int n, const float* portals, float* corners,
           int max) const;
  // The route table, null when the mesh has none.
  const NavMeshRoutes* routes() const { return routes_.get(); }

  int tileCount() const;
  int polygonCount() const;
  // Detour's objects, for the agents' path corridors (main thread only).
  dtNavMesh* detourMesh() const { return mesh_; }
  dtNavMeshQuery* detourQuery() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }

  static constexpr int kMaxPathPolygons = 2048;
  static constexpr int kMaxCorners = 512;

 private:
  struct Tile {
    std::vector<uint8_t> data;
  };
  bool Init(std::string* error);
  // Detour's search for the corridor, where the table has no route.
  int Search(unsigned startRef, unsigned endRef, const float* start, const float* end, const dtQueryFilter& filter,
             unsigned* polys, int max, bool& partial) const;

  float origin_[3] = {0, 0, 0};
  float tileWidth_ = 0, tileHeight_ = 0;
  int maxTiles_ = 0, maxPolys_ = 0;
  std::vector<Tile> tiles_;  // the stored bytes, kept for Serialize
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::unique_ptr<NavMeshRoutes> routes_;
};

}  // namespace engine
