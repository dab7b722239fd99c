#pragma once
// Every polygon-to-polygon route of a static Detour mesh, worked out once when the mesh loads. A route's
// steps are the edges it crosses; costs run between the midpoints of those edges, as Detour's own search
// measures them, so a table route and Detour's search pick the same streets. Per target polygon a row gives,
// for each crossing, the crossing to take next, so a query is a walk along one row instead of a search.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtQueryFilter;

namespace engine {

class NavMeshRoutes {
 public:
  using PolyRef = unsigned int;  // dtPolyRef in the library's default 32-bit build

  // Larger meshes keep Detour's search: the table grows with polygons times crossings.
  static constexpr int kMaxPolygons = 4096;
  static constexpr size_t kMaxTableBytes = size_t(48) << 20;

  // Null, with the reason in `why`, when the mesh is too large for a table.
  static std::unique_ptr<NavMeshRoutes> Build(const dtNavMesh& mesh, const dtQueryFilter& filter, std::string* why);

  // Whether a search with `filter` may use the table: it must pass and cost polygons as the one it was built with.
  bool Serves(const dtQueryFilter& filter) const;

  enum class Result { Found, NoRoute, TooLong, Unknown };
  // Polygons from `startRef` to `endRef`, start first, chosen for the given start and end points. `NoRoute`
  // when nothing joins them, `TooLong` when more than `max` polygons are needed, `Unknown` for a reference
  // the table does not hold.
  Result Find(PolyRef startRef, PolyRef endRef, const float* start, const float* end, PolyRef* out, int* count,
              int max) const;

  int polygonCount() const { return static_cast<int>(refs_.size()); }
  int crossingCount() const { return static_cast<int>(crossings_.size()); }
  size_t tableBytes() const { return next_.size() * sizeof(uint16_t); }

 private:
  static constexpr uint16_t kArrive = 0xfffe;  // this crossing enters the target
  static constexpr uint16_t kNone = 0xffff;    // no route to the target from here

  struct Crossing {
    int from, to;  // dense polygon indices
    float mid[3];  // midpoint of the shared part of the edge
  };
  int Dense(PolyRef ref) const;  // -1 when the table holds no such polygon
  // Cost of following row `row` from crossing `c` to the target, ending at `end`; < 0 when the walk breaks.
  float Walk(const uint16_t* row, int c, const float* end) const;
  // The crossing out of polygon `from` whose route along `row` from `pos` to `end` costs least, and that
  // cost; -1 when none leads there.
  int BestExit(const uint16_t* row, int from, const float* pos, const float* end, float& cost) const;

  const dtNavMesh* mesh_ = nullptr;
  std::vector<int> tileBase_;     // per tile slot, its first dense polygon; -1 for an empty slot
  std::vector<PolyRef> refs_;     // dense index -> reference
  std::vector<int> firstOut_;     // per polygon, its crossings out in crossings_ (one extra at the end)
  std::vector<Crossing> crossings_;
  std::vector<int> firstIn_, in_;  // per polygon, the crossings into it: in_[firstIn_[d] .. firstIn_[d + 1])
  std::vector<float> cost_;       // per polygon, the filter's cost of its area
  std::vector<uint16_t> next_;    // [target * crossings + crossing]
  // The filter the table was built with.
  unsigned short include_ = 0, exclude_ = 0;
  std::vector<float> areaCost_;
};

}  // namespace engine
