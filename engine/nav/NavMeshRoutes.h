#pragma once
// Every polygon-to-polygon route of a static Detour mesh, worked out once when the mesh loads. A route's
// steps are the edges it crosses; costs run between the midpoints of those edges, as Detour's own search
// measures them, so a table route and Detour's search pick the same streets. Per target polygon a row gives,
// for each shared edge, the edge to cross after it, so a query is a walk along a row instead of a search.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtQueryFilter;
struct dtMeshTile;
struct dtPoly;
struct dtLink;

namespace engine {

class NavMeshRoutes {
 public:
  using PolyRef = unsigned int;  // dtPolyRef in the library's default 32-bit build

  // Larger meshes keep Detour's search: the table grows with polygons times shared edges.
  static constexpr int kMaxPolygons = 4096;
  static constexpr size_t kMaxTableBytes = size_t(32) << 20;

  // Null, with the reason in `why`, when the mesh is too large for a table or has off-mesh links.
  static std::unique_ptr<NavMeshRoutes> Build(const dtNavMesh& mesh, const dtQueryFilter& filter, std::string* why);

  // Whether a search with `filter` may use the table: it must let through and cost polygons as the one it was
  // built with.
  bool Serves(const dtQueryFilter& filter) const;

  enum class Result { Found, NoRoute, TooLong, Unknown };
  // Polygons from `startRef` to `endRef`, start first, chosen for the given start and end points. `NoRoute`
  // when nothing joins them, `TooLong` when more than `max` polygons are needed, `Unknown` for a reference
  // the table does not hold.
  // With `portals`, also each crossing's shared edge as seen from the polygon it leaves (left end, then right:
  // six floats per crossing, one fewer than the polygons), as the string pulling reads it from the polygon's
  // first link to the next; `portalsKnown` turns false when a crossing's polygon has no such link.
  Result Find(PolyRef startRef, PolyRef endRef, const float* start, const float* end, PolyRef* out, int* count, int max,
              float* portals = nullptr, bool* portalsKnown = nullptr) const;

  // The ends of the part of `poly`'s edge that `link` shares, left then right as seen from `poly`.
  static void Portal(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, float* left, float* right);

  int polygonCount() const { return static_cast<int>(refs_.size()); }
  int edgeCount() const { return static_cast<int>(edges_.size()); }
  size_t tableBytes() const { return next_.size() * sizeof(uint16_t); }

 private:
  static constexpr uint16_t kArrive = 0xfffe;  // crossing this edge enters the target
  static constexpr uint16_t kNone = 0xffff;    // no route to the target over this edge

  struct Edge {
    int a, b;      // the two polygons (dense indices) that share it
    float mid[3];  // midpoint of the shared part
    int Other(int p) const { return p == a ? b : a; }
    bool Touches(int p) const { return p == a || p == b; }
  };
  struct Side {
    int edge, other;  // an edge of a polygon and the polygon across it
  };
  int Dense(PolyRef ref) const;  // -1 when the table holds no such polygon
  // Cost of crossing edge `e` out of polygon `from` and following `row` to its target, ending at `end`;
  // < 0 when the row does not lead on from that side or passes through polygon `avoid`.
  float Walk(const uint16_t* row, int target, int from, int e, const float* end, int avoid) const;
  // The edge out of polygon `from` whose route along `row` from `pos` to `end`, not through `avoid`, costs
  // least, and that cost; -1 when none leads there.
  int BestExit(const uint16_t* row, int target, int from, const float* pos, const float* end, int avoid,
               float& cost) const;

  const dtNavMesh* mesh_ = nullptr;
  std::vector<int> tileBase_;    // per tile slot, its first dense polygon; -1 for an empty slot
  std::vector<PolyRef> refs_;    // dense index -> reference
  std::vector<float> cost_;      // per polygon, the filter's cost of its area
  std::vector<Edge> edges_;      // each shared edge once
  std::vector<int> firstSide_;   // per polygon, its sides in sides_ (one extra at the end)
  std::vector<Side> sides_;
  // Per edge, its portal as seen from polygon a, then from b (six floats each), and whether that side links it.
  std::vector<float> portals_;
  std::vector<uint8_t> portalKnown_;
  std::vector<uint16_t> next_;   // [target * edges + edge]
  // The filter the table was built with.
  unsigned short include_ = 0, exclude_ = 0;
  std::vector<float> areaCost_;
};

}  // namespace engine
