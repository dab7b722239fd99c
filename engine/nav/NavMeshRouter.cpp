#include "engine/nav/NavMeshRouter.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

static_assert(std::is_same_v<NavMeshRouter::PolyRef, dtPolyRef>);

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Stands for "not reached" in the landmark table: far enough that no bound uses it, small enough that
// sums and differences of two stay finite.
constexpr float kFar = 1e30f;
bool Reached(float d) { return d < kFar * 0.5f; }

float Dist(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct ByF {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a.f > b.f;
  }
};

// Streets make many routes nearly equally short; a bound this little above the true one settles the
// near-ties toward the ports nearer the end instead of opening all of them, and keeps every route within
// 0.3% of the shortest.
constexpr float kTieBreak = 1.003f;

}  // namespace

NavMeshRouter::NavMeshRouter(const dtNavMesh& mesh, const dtQueryFilter& filter, int landmarks) : mesh_(mesh) {
  landmarks = std::clamp(landmarks, 0, kMaxLandmarks);
  const int maxTiles = mesh.getMaxTiles();
  tileBase_.assign(static_cast<size_t>(maxTiles), -1);
  for (int i = 0; i < maxTiles; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    tileBase_[static_cast<size_t>(i)] = static_cast<int>(refs_.size());
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      const dtPolyRef ref = base | static_cast<dtPolyRef>(p);
      refs_.push_back(ref);
      // The filter's own flag test (not exported by the library in its non-virtual build).
      const bool pass = (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
      cost_.push_back(pass ? filter.getAreaCost(poly.getArea()) : -1.0f);
    }
  }
  firstPort_.reserve(refs_.size() + 1);
  for (size_t d = 0; d < refs_.size(); ++d) {
    firstPort_.push_back(static_cast<int>(ports_.size()));
    if (cost_[d] < 0) continue;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(refs_[d], &tile, &poly);
    for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      const int to = Dense(link.ref);
      if (to < 0 || cost_[static_cast<size_t>(to)] < 0) continue;
      const float* va = &tile->verts[poly->verts[link.edge] * 3];
      const float* vb = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
      float tmin = 0, tmax = 1;
      // On a tile border only part of the edge joins the neighbour.
      if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        tmin = link.bmin / 255.0f;
        tmax = link.bmax / 255.0f;
      }
      Port port{to, {}};
      const float t = (tmin + tmax) * 0.5f;
      for (int k = 0; k < 3; ++k) port.mid[k] = va[k] + (vb[k] - va[k]) * t;
      ports_.push_back(port);
    }
  }
  firstPort_.push_back(static_cast<int>(ports_.size()));
  const size_t n = ports_.size();
  g_.assign(n + 1, 0);
  parent_.assign(n + 1, -1);
  seen_.assign(n + 1, 0);
  closed_.assign(n + 1, 0);
  if (n == 0) return;

  // Landmarks in the largest connected part, each as far from the others as the roads allow.
  std::vector<int> part(refs_.size(), -1);
  int bestPart = -1, bestSize = 0, bestSeed = 0;
  std::vector<int> stack;
  for (size_t d = 0, parts = 0; d < refs_.size(); ++d) {
    if (part[d] >= 0 || firstPort_[d] == firstPort_[d + 1]) continue;
    int size = 0;
    part[d] = static_cast<int>(parts);
    stack.assign(1, static_cast<int>(d));
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++size;
      for (int k = firstPort_[static_cast<size_t>(p)]; k < firstPort_[static_cast<size_t>(p) + 1]; ++k)
        if (const int q = ports_[static_cast<size_t>(k)].to; part[static_cast<size_t>(q)] < 0) {
          part[static_cast<size_t>(q)] = static_cast<int>(parts);
          stack.push_back(q);
        }
    }
    if (size > bestSize) bestSize = size, bestPart = static_cast<int>(parts), bestSeed = firstPort_[d];
    ++parts;
  }
  (void)bestPart;
  landmarks_ = landmarks;
  fromLandmark_.assign(n * static_cast<size_t>(landmarks_), kInf);
  std::vector<float> dist, nearest(n, kInf);
  Distances(bestSeed, dist);
  for (int k = 0; k < landmarks_; ++k) {
    const std::vector<float>& far = k == 0 ? dist : nearest;
    int pick = -1;
    float farthest = -1;
    for (size_t i = 0; i < n; ++i)
      if (std::isfinite(far[i]) && far[i] > farthest) farthest = far[i], pick = static_cast<int>(i);
    if (pick < 0) {
      landmarks_ = k;
      break;
    }
    Distances(pick, dist);
    for (size_t i = 0; i < n; ++i) {
      fromLandmark_[i * static_cast<size_t>(landmarks) + static_cast<size_t>(k)] = dist[i];
      nearest[i] = std::min(nearest[i], dist[i]);
    }
  }
  if (landmarks_ != landmarks) {
    // Fewer far points than asked: pack the rows to the count found.
    std::vector<float> packed(n * static_cast<size_t>(landmarks_));
    for (size_t i = 0; i < n; ++i)
      for (int k = 0; k < landmarks_; ++k)
        packed[i * static_cast<size_t>(landmarks_) + static_cast<size_t>(k)] =
            fromLandmark_[i * static_cast<size_t>(landmarks) + static_cast<size_t>(k)];
    fromLandmark_ = std::move(packed);
  }
  for (float& d : fromLandmark_) d = std::min(d, kFar);
}

int NavMeshRouter::Dense(dtPolyRef ref) const {
  unsigned salt = 0, it = 0, ip = 0;
  if (!ref) return -1;
  mesh_.decodePolyId(ref, salt, it, ip);
  if (it >= tileBase_.size() || tileBase_[it] < 0) return -1;
  const size_t d = static_cast<size_t>(tileBase_[it]) + ip;
  return d < refs_.size() && refs_[d] == ref ? static_cast<int>(d) : -1;
}

// Shortest distances from one port to all others over the same costs as the search.
void NavMeshRouter::Distances(int from, std::vector<float>& dist) {
  dist.assign(ports_.size(), kInf);
  std::vector<Open> heap{{0, from}};
  dist[static_cast<size_t>(from)] = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), ByF{});
    const Open top = heap.back();
    heap.pop_back();
    if (top.f > dist[static_cast<size_t>(top.port)]) continue;
    const Port& p = ports_[static_cast<size_t>(top.port)];
    const float c = cost_[static_cast<size_t>(p.to)];
    for (int k = firstPort_[static_cast<size_t>(p.to)]; k < firstPort_[static_cast<size_t>(p.to) + 1]; ++k) {
      const float d = top.f + Dist(p.mid, ports_[static_cast<size_t>(k)].mid) * c;
      if (d < dist[static_cast<size_t>(k)]) {
        dist[static_cast<size_t>(k)] = d;
        heap.push_back({d, k});
        std::push_heap(heap.begin(), heap.end(), ByF{});
      }
    }
  }
}

// A lower bound of the cost from a port to the end: the straight line, or what the landmarks prove
// (the way from a landmark to the end is never longer than through this port).
float NavMeshRouter::Bound(int port, const float* end, const float* endBound) const {
  float h = Dist(ports_[static_cast<size_t>(port)].mid, end);
  const float* row = &fromLandmark_[static_cast<size_t>(port) * static_cast<size_t>(landmarks_)];
  // An unreached entry (kFar) on either side makes its difference hugely negative, so no test is needed.
  for (int k = 0; k < landmarks_; ++k) h = std::max(h, endBound[k] - row[k]);
  return h * kTieBreak;
}

NavMeshRouter::Result NavMeshRouter::Find(dtPolyRef startRef, dtPolyRef endRef, const float* start,
                                          const float* end, dtPolyRef* out, int* count, int max) {
  *count = 0;
  lastOpened_ = 0;
  const int s = Dense(startRef), t = Dense(endRef);
  if (s < 0 || t < 0 || cost_[static_cast<size_t>(s)] < 0 || cost_[static_cast<size_t>(t)] < 0 || max < 1)
    return Result::Unreachable;
  if (s == t) {
    out[0] = startRef;
    *count = 1;
    return Result::Found;
  }
  // Per landmark, the cost from it to the end point: through the cheapest port into the end polygon.
  const float tc = cost_[static_cast<size_t>(t)];
  float endBound[kMaxLandmarks];
  const int lm = landmarks_;
  std::fill(endBound, endBound + lm, kFar);
  for (int k = firstPort_[static_cast<size_t>(t)]; k < firstPort_[static_cast<size_t>(t) + 1]; ++k) {
    const int x = ports_[static_cast<size_t>(k)].to;
    for (int j = firstPort_[static_cast<size_t>(x)]; j < firstPort_[static_cast<size_t>(x) + 1]; ++j) {
      const Port& in = ports_[static_cast<size_t>(j)];
      if (in.to != t) continue;
      const float last = Dist(in.mid, end) * tc;
      for (int l = 0; l < lm; ++l)
        endBound[l] = std::min(endBound[l], fromLandmark_[static_cast<size_t>(j) * landmarks_ + l] + last);
    }
  }
  // A landmark that reaches the start but not the end proves there is no way.
  for (int k = firstPort_[static_cast<size_t>(s)]; k < firstPort_[static_cast<size_t>(s) + 1]; ++k)
    for (int l = 0; l < lm; ++l)
      if (Reached(fromLandmark_[static_cast<size_t>(k) * landmarks_ + l]) && !Reached(endBound[l]))
        return Result::Unreachable;
  // A landmark that does not reach the end bounds nothing.
  for (int l = 0; l < lm; ++l)
    if (!Reached(endBound[l])) endBound[l] = -kFar;

  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  const int goal = static_cast<int>(ports_.size());
  heap_.clear();
  auto relax = [&](int port, float g, int from, float h) {
    const size_t i = static_cast<size_t>(port);
    if (closed_[i] == stamp_ || (seen_[i] == stamp_ && g_[i] <= g)) return;
    seen_[i] = stamp_;
    g_[i] = g;
    parent_[i] = from;
    heap_.push_back({g + h, port});
    std::push_heap(heap_.begin(), heap_.end(), ByF{});
  };
  const float sc = cost_[static_cast<size_t>(s)];
  for (int k = firstPort_[static_cast<size_t>(s)]; k < firstPort_[static_cast<size_t>(s) + 1]; ++k)
    relax(k, Dist(start, ports_[static_cast<size_t>(k)].mid) * sc, -1, Bound(k, end, endBound));
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), ByF{});
    const int k = heap_.back().port;
    heap_.pop_back();
    const size_t ki = static_cast<size_t>(k);
    if (closed_[ki] == stamp_) continue;
    closed_[ki] = stamp_;
    if (k == goal) break;
    ++lastOpened_;
    const Port& p = ports_[ki];
    if (p.to == t) relax(goal, g_[ki] + Dist(p.mid, end) * tc, k, 0);
    const float c = cost_[static_cast<size_t>(p.to)];
    for (int j = firstPort_[static_cast<size_t>(p.to)]; j < firstPort_[static_cast<size_t>(p.to) + 1]; ++j)
      if (closed_[static_cast<size_t>(j)] != stamp_)
        relax(j, g_[ki] + Dist(p.mid, ports_[static_cast<size_t>(j)].mid) * c, k, Bound(j, end, endBound));
  }
  if (closed_[static_cast<size_t>(goal)] != stamp_) return Result::Unreachable;
  int n = 1;
  for (int k = parent_[static_cast<size_t>(goal)]; k >= 0; k = parent_[static_cast<size_t>(k)]) ++n;
  if (n > max) return Result::TooLong;
  *count = n;
  out[0] = startRef;
  int i = n - 1;
  for (int k = parent_[static_cast<size_t>(goal)]; k >= 0; k = parent_[static_cast<size_t>(k)])
    out[i--] = refs_[static_cast<size_t>(ports_[static_cast<size_t>(k)].to)];
  return Result::Found;
}

}  // namespace engine
