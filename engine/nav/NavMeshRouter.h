#pragma once
// Polygon routes over a Detour mesh, searched between the midpoints of the edges the route crosses.
// Distances from a few far-apart landmarks, worked out once per mesh, give the search a lower bound much
// tighter than the straight line (a city's streets make the straight line a poor guess), so a route
// across the city opens a small part of the mesh instead of most of it.
#include <cstdint>
#include <vector>

class dtNavMesh;
class dtQueryFilter;

namespace engine {

class NavMeshRouter {
 public:
  using PolyRef = unsigned int;  // dtPolyRef in the library's default 32-bit build
  static constexpr int kMaxLandmarks = 16;
  NavMeshRouter(const dtNavMesh& mesh, const dtQueryFilter& filter, int landmarks = 8);

  enum class Result { Found, Unreachable, TooLong };
  // Polygons from `startRef` to `endRef`, start first. `Unreachable` when no route joins them (the caller's
  // own search then finds the partial route), `TooLong` when more than `max` polygons would be needed.
  Result Find(PolyRef startRef, PolyRef endRef, const float* start, const float* end, PolyRef* out, int* count,
              int max);

  int portCount() const { return static_cast<int>(ports_.size()); }
  int landmarkCount() const { return landmarks_; }
  // Ports the last search closed, for the benchmark and tests.
  int lastOpened() const { return lastOpened_; }

 private:
  struct Port {
    int to;           // polygon entered through this edge
    float mid[3];     // midpoint of the crossed edge (its linked part on tile borders)
  };
  int Dense(PolyRef ref) const;  // -1 when the reference names no polygon of the mesh
  void Distances(int from, std::vector<float>& dist);
  float Bound(int port, const float* end, const float* endBound) const;

  const dtNavMesh& mesh_;
  std::vector<int> tileBase_;      // first dense polygon index of each tile slot, -1 when empty
  std::vector<PolyRef> refs_;      // dense polygon index -> reference
  std::vector<float> cost_;        // per polygon: the filter's cost for its area; < 0 when filtered out
  std::vector<int> firstPort_;     // per polygon, into ports_ (one extra at the end)
  std::vector<Port> ports_;
  int landmarks_ = 0;
  std::vector<float> fromLandmark_;  // [port * landmarks_ + k]

  // search state, reused between calls
  std::vector<float> g_;
  std::vector<int> parent_;
  std::vector<uint32_t> seen_, closed_;
  uint32_t stamp_ = 0;
  struct Open {
    float f;
    int port;
  };
  std::vector<Open> heap_;
  int lastOpened_ = 0;
};

}  // namespace engine
