#include "engine/nav/NavMeshRoutes.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

static_assert(sizeof(NavMeshRoutes::PolyRef) == sizeof(dtPolyRef));

namespace {

float Distance(const float* a, const float* b) { return std::sqrt(dtVdistSqr(a, b)); }

// The filter's own test is compiled out of the library's reach; this is the same flag rule.
bool Passes(const dtQueryFilter& f, const dtPoly& poly) {
  return (poly.flags & f.getIncludeFlags()) != 0 && (poly.flags & f.getExcludeFlags()) == 0;
}

}  // namespace

std::unique_ptr<NavMeshRoutes> NavMeshRoutes::Build(const dtNavMesh& mesh, const dtQueryFilter& filter,
                                                    std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return nullptr;
  };
  auto r = std::unique_ptr<NavMeshRoutes>(new NavMeshRoutes);
  r->mesh_ = &mesh;
  r->include_ = filter.getIncludeFlags();
  r->exclude_ = filter.getExcludeFlags();
  for (int a = 0; a < DT_MAX_AREAS; ++a) r->areaCost_.push_back(filter.getAreaCost(a));

  // Dense polygon indices, tile by tile.
  const int maxTiles = mesh.getMaxTiles();
  r->tileBase_.assign(static_cast<size_t>(std::max(maxTiles, 0)), -1);
  for (int i = 0; i < maxTiles; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    r->tileBase_[static_cast<size_t>(i)] = static_cast<int>(r->refs_.size());
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (tile->polys[p].getType() != DT_POLYTYPE_GROUND) return fail("the mesh has off-mesh connections");
      r->refs_.push_back(base | static_cast<dtPolyRef>(p));
    }
    if (static_cast<int>(r->refs_.size()) > kMaxPolygons)
      return fail("more than " + std::to_string(kMaxPolygons) + " polygons");
  }
  const int polys = static_cast<int>(r->refs_.size());
  if (polys == 0) return fail("no polygons");

  // The crossings out of each polygon the filter lets through, into neighbours it lets through.
  std::vector<float> centre(static_cast<size_t>(polys) * 3, 0.0f);
  std::vector<float>& cost = r->cost_;
  cost.assign(static_cast<size_t>(polys), 0.0f);
  r->firstOut_.reserve(static_cast<size_t>(polys) + 1);
  for (int d = 0; d < polys; ++d) {
    r->firstOut_.push_back(static_cast<int>(r->crossings_.size()));
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(r->refs_[static_cast<size_t>(d)], &tile, &poly);
    float* c = &centre[static_cast<size_t>(d) * 3];
    for (int k = 0; k < poly->vertCount; ++k) dtVadd(c, c, &tile->verts[poly->verts[k] * 3]);
    dtVscale(c, c, 1.0f / static_cast<float>(poly->vertCount));
    cost[static_cast<size_t>(d)] = filter.getAreaCost(poly->getArea());
    if (!Passes(filter, *poly)) continue;
    for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      const dtMeshTile* nt = nullptr;
      const dtPoly* np = nullptr;
      if (!link.ref || dtStatusFailed(mesh.getTileAndPolyByRef(link.ref, &nt, &np)) ||
          !Passes(filter, *np))
        continue;
      const int to = r->Dense(link.ref);
      if (to < 0) continue;
      // Where the edge is shared: the whole edge inside a tile, the linked part of it on a tile border.
      const float* v0 = &tile->verts[poly->verts[link.edge] * 3];
      const float* v1 = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
      float left[3], right[3];
      dtVcopy(left, v0);
      dtVcopy(right, v1);
      if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        dtVlerp(left, v0, v1, static_cast<float>(link.bmin) / 255.0f);
        dtVlerp(right, v0, v1, static_cast<float>(link.bmax) / 255.0f);
      }
      Crossing x{d, to, {}};
      dtVlerp(x.mid, left, right, 0.5f);
      r->crossings_.push_back(x);
    }
  }
  r->firstOut_.push_back(static_cast<int>(r->crossings_.size()));
  const int crossings = static_cast<int>(r->crossings_.size());
  if (crossings >= kArrive) return fail("more crossings than a row can name");
  const size_t bytes = static_cast<size_t>(polys) * static_cast<size_t>(crossings) * sizeof(uint16_t);
  if (bytes > kMaxTableBytes) return fail("the table would take " + std::to_string(bytes >> 20) + " MiB");

  // Crossings into each polygon, for the searches that run from the target backwards.
  std::vector<int>& firstIn = r->firstIn_;
  std::vector<int>& in = r->in_;
  firstIn.assign(static_cast<size_t>(polys) + 1, 0);
  in.assign(static_cast<size_t>(crossings), 0);
  for (const Crossing& x : r->crossings_) ++firstIn[static_cast<size_t>(x.to) + 1];
  for (int d = 0; d < polys; ++d) firstIn[static_cast<size_t>(d) + 1] += firstIn[static_cast<size_t>(d)];
  {
    std::vector<int> fill(firstIn.begin(), firstIn.end() - 1);
    for (int c = 0; c < crossings; ++c) in[static_cast<size_t>(fill[static_cast<size_t>(r->crossings_[static_cast<size_t>(c)].to)]++)] = c;
  }

  // Each crossing's predecessors (the crossings into the polygon it leaves) and the leg between them,
  // weighed by the area cost of that polygon; the searches below run from the target backwards along these.
  std::vector<int> firstPred(static_cast<size_t>(crossings) + 1, 0);
  struct Pred {
    int crossing;
    float cost;
  };
  std::vector<Pred> preds;
  for (int q = 0; q < crossings; ++q) {
    firstPred[static_cast<size_t>(q)] = static_cast<int>(preds.size());
    const Crossing& x = r->crossings_[static_cast<size_t>(q)];
    for (int i = firstIn[static_cast<size_t>(x.from)]; i < firstIn[static_cast<size_t>(x.from) + 1]; ++i) {
      const int p = in[static_cast<size_t>(i)];
      if (r->crossings_[static_cast<size_t>(p)].from == x.to) continue;  // straight back where it came from
      preds.push_back({p, Distance(r->crossings_[static_cast<size_t>(p)].mid, x.mid) * cost[static_cast<size_t>(x.from)]});
    }
  }
  firstPred[static_cast<size_t>(crossings)] = static_cast<int>(preds.size());

  // One search per target polygon over the crossings: a crossing's cost is the way from its midpoint on
  // to the target's centre.
  r->next_.assign(static_cast<size_t>(polys) * static_cast<size_t>(crossings), kNone);
  std::vector<float> dist(static_cast<size_t>(crossings));
  using Open = std::pair<float, int>;
  std::vector<Open> heap;
  heap.reserve(static_cast<size_t>(crossings) * 2);
  const auto later = [](const Open& a, const Open& b) { return a.first > b.first; };
  const float inf = std::numeric_limits<float>::infinity();
  for (int t = 0; t < polys; ++t) {
    uint16_t* row = &r->next_[static_cast<size_t>(t) * static_cast<size_t>(crossings)];
    std::fill(dist.begin(), dist.end(), inf);
    heap.clear();
    const float* tc = &centre[static_cast<size_t>(t) * 3];
    for (int i = firstIn[static_cast<size_t>(t)]; i < firstIn[static_cast<size_t>(t) + 1]; ++i) {
      const int c = in[static_cast<size_t>(i)];
      const float g = Distance(r->crossings_[static_cast<size_t>(c)].mid, tc) * cost[static_cast<size_t>(t)];
      dist[static_cast<size_t>(c)] = g;
      row[c] = kArrive;
      heap.push_back({g, c});
      std::push_heap(heap.begin(), heap.end(), later);
    }
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), later);
      const auto [d, q] = heap.back();
      heap.pop_back();
      if (d > dist[static_cast<size_t>(q)]) continue;
      for (int i = firstPred[static_cast<size_t>(q)]; i < firstPred[static_cast<size_t>(q) + 1]; ++i) {
        const Pred& p = preds[static_cast<size_t>(i)];
        const float g = d + p.cost;
        if (g < dist[static_cast<size_t>(p.crossing)] && r->crossings_[static_cast<size_t>(p.crossing)].from != t) {
          dist[static_cast<size_t>(p.crossing)] = g;
          row[p.crossing] = static_cast<uint16_t>(q);
          heap.push_back({g, p.crossing});
          std::push_heap(heap.begin(), heap.end(), later);
        }
      }
    }
  }
  return r;
}

bool NavMeshRoutes::Serves(const dtQueryFilter& filter) const {
  if (filter.getIncludeFlags() != include_ || filter.getExcludeFlags() != exclude_) return false;
  for (int a = 0; a < DT_MAX_AREAS; ++a)
    if (filter.getAreaCost(a) != areaCost_[static_cast<size_t>(a)]) return false;
  return true;
}

int NavMeshRoutes::Dense(PolyRef ref) const {
  if (!ref) return -1;
  unsigned salt = 0, it = 0, ip = 0;
  mesh_->decodePolyId(ref, salt, it, ip);
  if (it >= tileBase_.size() || tileBase_[it] < 0) return -1;
  const size_t d = static_cast<size_t>(tileBase_[it]) + ip;
  // The next tile's first index bounds this one's polygons; the reference's salt must match too.
  if (d >= refs_.size() || refs_[d] != ref) return -1;
  return static_cast<int>(d);
}

float NavMeshRoutes::Walk(const uint16_t* row, int c, const float* end) const {
  const int crossings = crossingCount();
  float sum = 0;
  for (int steps = 0; steps <= crossings; ++steps) {
    const Crossing& x = crossings_[static_cast<size_t>(c)];
    const uint16_t n = row[c];
    if (n == kArrive) return sum + Distance(x.mid, end) * cost_[static_cast<size_t>(x.to)];
    if (n >= crossings) return -1;
    sum += Distance(x.mid, crossings_[n].mid) * cost_[static_cast<size_t>(x.to)];
    c = n;
  }
  return -1;
}

NavMeshRoutes::Result NavMeshRoutes::Find(PolyRef startRef, PolyRef endRef, const float* start, const float* end,
                                          PolyRef* out, int* count, int max) const {
  *count = 0;
  const int s = Dense(startRef), t = Dense(endRef);
  if (s < 0 || t < 0) return Result::Unknown;
  if (max < 1) return Result::TooLong;
  if (s == t) {
    out[0] = startRef;
    *count = 1;
    return Result::Found;
  }
  // A row leads to its target's centre, which is a poor guess at the end point in a long polygon. So the
  // route is planned to each neighbour of the end polygon instead, ending at the midpoint of the edge into
  // it, and the way in that costs least from the true start to the true end is taken.
  const size_t width = crossings_.size();
  int bestIn = -1, bestExit = -1;
  float best = std::numeric_limits<float>::infinity();
  for (int i = firstIn_[static_cast<size_t>(t)]; i < firstIn_[static_cast<size_t>(t) + 1]; ++i) {
    const int b = in_[static_cast<size_t>(i)];
    const Crossing& last = crossings_[static_cast<size_t>(b)];
    const float tail = Distance(last.mid, end) * cost_[static_cast<size_t>(t)];
    float g = 0;
    int exit = -1;
    if (last.from == s) {
      g = Distance(start, last.mid) * cost_[static_cast<size_t>(s)];
    } else {
      exit = BestExit(&next_[static_cast<size_t>(last.from) * width], s, start, last.mid, g);
      if (exit < 0) continue;
    }
    if (g + tail < best) best = g + tail, bestIn = b, bestExit = exit;
  }
  if (bestIn < 0) return Result::NoRoute;
  int n = 0;
  out[n++] = startRef;
  if (bestExit >= 0) {
    const uint16_t* row = &next_[static_cast<size_t>(crossings_[static_cast<size_t>(bestIn)].from) * width];
    for (int c = bestExit;; c = row[c]) {
      if (n >= max) return Result::TooLong;
      out[n++] = refs_[static_cast<size_t>(crossings_[static_cast<size_t>(c)].to)];
      if (row[c] == kArrive) break;
    }
  }
  if (n >= max) return Result::TooLong;
  out[n++] = endRef;
  *count = n;
  return Result::Found;
}

int NavMeshRoutes::BestExit(const uint16_t* row, int from, const float* pos, const float* end, float& cost) const {
  const float firstCost = cost_[static_cast<size_t>(from)];
  // The way out of the first polygon depends on where in it the route starts, so each is weighed whole.
  int best = -1;
  cost = std::numeric_limits<float>::infinity();
  for (int c = firstOut_[static_cast<size_t>(from)]; c < firstOut_[static_cast<size_t>(from) + 1]; ++c) {
    if (row[c] == kNone) continue;
    const float rest = Walk(row, c, end);
    if (rest < 0) continue;
    const float g = Distance(pos, crossings_[static_cast<size_t>(c)].mid) * firstCost + rest;
    if (g < cost) cost = g, best = c;
  }
  return best;
}

}  // namespace engine
