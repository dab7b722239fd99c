#include "engine/nav/NavMeshRoutes.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>
#include <tuple>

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

  // Each polygon's centre and cost, and the edges between polygons the filter lets through; for each polygon
  // and neighbour, the portal its first link to it gives.
  struct SidePortal {
    int a, b;
    bool fromA;
    float ends[6];
  };
  std::vector<SidePortal> sidePortals;
  std::vector<float> centre(static_cast<size_t>(polys) * 3, 0.0f);
  r->cost_.assign(static_cast<size_t>(polys), 0.0f);
  for (int d = 0; d < polys; ++d) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(r->refs_[static_cast<size_t>(d)], &tile, &poly);
    float* c = &centre[static_cast<size_t>(d) * 3];
    for (int k = 0; k < poly->vertCount; ++k) dtVadd(c, c, &tile->verts[poly->verts[k] * 3]);
    dtVscale(c, c, 1.0f / static_cast<float>(poly->vertCount));
    r->cost_[static_cast<size_t>(d)] = filter.getAreaCost(poly->getArea());
    if (!Passes(filter, *poly)) continue;
    const size_t firstPortal = sidePortals.size();
    for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      const dtMeshTile* nt = nullptr;
      const dtPoly* np = nullptr;
      if (!link.ref || dtStatusFailed(mesh.getTileAndPolyByRef(link.ref, &nt, &np)) || !Passes(filter, *np)) continue;
      const int to = r->Dense(link.ref);
      if (to < 0 || to == d) continue;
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
      Edge e{std::min(d, to), std::max(d, to), {}};
      dtVlerp(e.mid, left, right, 0.5f);
      r->edges_.push_back(e);
      const bool seen = std::any_of(sidePortals.begin() + static_cast<std::ptrdiff_t>(firstPortal), sidePortals.end(),
                                    [&](const SidePortal& p) { return p.a == e.a && p.b == e.b; });
      if (!seen) {
        SidePortal p{e.a, e.b, d == e.a, {}};
        Portal(*tile, *poly, link, p.ends, p.ends + 3);
        sidePortals.push_back(p);
      }
    }
  }
  // Both polygons link the edge they share; it is kept once, as the lower-numbered one saw it.
  std::stable_sort(r->edges_.begin(), r->edges_.end(),
                   [](const Edge& x, const Edge& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
  r->edges_.erase(std::unique(r->edges_.begin(), r->edges_.end(),
                              [](const Edge& x, const Edge& y) { return x.a == y.a && x.b == y.b; }),
                  r->edges_.end());
  const int edges = static_cast<int>(r->edges_.size());
  if (edges >= kArrive) return fail("more shared edges than a row can name");
  r->portals_.assign(static_cast<size_t>(edges) * 12, 0.0f);
  r->portalKnown_.assign(static_cast<size_t>(edges) * 2, 0);
  for (const SidePortal& p : sidePortals) {
    const auto at = std::lower_bound(r->edges_.begin(), r->edges_.end(), p, [](const Edge& x, const SidePortal& y) {
      return std::tie(x.a, x.b) < std::tie(y.a, y.b);
    });
    const size_t side = static_cast<size_t>(at - r->edges_.begin()) * 2 + (p.fromA ? 0 : 1);
    std::memcpy(&r->portals_[side * 6], p.ends, sizeof p.ends);
    r->portalKnown_[side] = 1;
  }
  const size_t bytes = static_cast<size_t>(polys) * static_cast<size_t>(edges) * sizeof(uint16_t);
  if (bytes > kMaxTableBytes) return fail("the table would take " + std::to_string(bytes >> 20) + " MiB");

  r->firstSide_.assign(static_cast<size_t>(polys) + 1, 0);
  for (const Edge& e : r->edges_) {
    ++r->firstSide_[static_cast<size_t>(e.a) + 1];
    ++r->firstSide_[static_cast<size_t>(e.b) + 1];
  }
  for (int d = 0; d < polys; ++d) r->firstSide_[static_cast<size_t>(d) + 1] += r->firstSide_[static_cast<size_t>(d)];
  r->sides_.resize(static_cast<size_t>(edges) * 2);
  {
    std::vector<int> fill(r->firstSide_.begin(), r->firstSide_.end() - 1);
    for (int i = 0; i < edges; ++i) {
      const Edge& e = r->edges_[static_cast<size_t>(i)];
      r->sides_[static_cast<size_t>(fill[static_cast<size_t>(e.a)]++)] = {i, e.b};
      r->sides_[static_cast<size_t>(fill[static_cast<size_t>(e.b)]++)] = {i, e.a};
    }
  }

  // One search per target polygon, backwards from it over the edges: an edge's cost is the way from its
  // midpoint on to the target's centre, each leg weighed by the polygon it runs through. Each edge is
  // crossed one way only on the routes to one target, so a row needs one entry per edge. Rows are
  // independent, so a few threads share them.
  r->next_.assign(static_cast<size_t>(polys) * static_cast<size_t>(edges), kNone);
  const NavMeshRoutes& table = *r;
  auto search = [&](int first, int step) {
    std::vector<float> dist(static_cast<size_t>(edges));
    std::vector<int> from(static_cast<size_t>(edges));  // where a route over the edge crosses it from
    // Open entries are a cost's bits over the edge's index: costs are never negative, so their bits sort as
    // the costs do.
    std::vector<uint64_t> heap;
    heap.reserve(static_cast<size_t>(edges) * 2);
    const auto key = [](float g, int e) {
      uint32_t bits = 0;
      std::memcpy(&bits, &g, sizeof bits);
      return (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(e);
    };
    const std::greater<uint64_t> later;
    for (int t = first; t < polys; t += step) {
      uint16_t* row = &r->next_[static_cast<size_t>(t) * static_cast<size_t>(edges)];
      std::fill(dist.begin(), dist.end(), std::numeric_limits<float>::infinity());
      heap.clear();
      const float* tc = &centre[static_cast<size_t>(t) * 3];
      for (int i = table.firstSide_[static_cast<size_t>(t)]; i < table.firstSide_[static_cast<size_t>(t) + 1]; ++i) {
        const Side& s = table.sides_[static_cast<size_t>(i)];
        const float g =
            Distance(table.edges_[static_cast<size_t>(s.edge)].mid, tc) * table.cost_[static_cast<size_t>(t)];
        dist[static_cast<size_t>(s.edge)] = g;
        from[static_cast<size_t>(s.edge)] = s.other;
        row[s.edge] = kArrive;
        heap.push_back(key(g, s.edge));
        std::push_heap(heap.begin(), heap.end(), later);
      }
      while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const uint64_t top = heap.back();
        heap.pop_back();
        const int u = static_cast<int>(top & 0xffffffffu);
        const float d = dist[static_cast<size_t>(u)];
        if (key(d, u) != top) continue;  // a stale entry: the edge was reached cheaper since
        const int f = from[static_cast<size_t>(u)];
        const float* mid = table.edges_[static_cast<size_t>(u)].mid;
        const float legCost = table.cost_[static_cast<size_t>(f)];
        for (int i = table.firstSide_[static_cast<size_t>(f)]; i < table.firstSide_[static_cast<size_t>(f) + 1]; ++i) {
          const Side& s = table.sides_[static_cast<size_t>(i)];
          if (s.edge == u || s.other == t) continue;  // back over the same edge, or out of the target
          const float g = d + Distance(table.edges_[static_cast<size_t>(s.edge)].mid, mid) * legCost;
          if (g < dist[static_cast<size_t>(s.edge)]) {
            dist[static_cast<size_t>(s.edge)] = g;
            from[static_cast<size_t>(s.edge)] = s.other;
            row[s.edge] = static_cast<uint16_t>(u);
            heap.push_back(key(g, s.edge));
            std::push_heap(heap.begin(), heap.end(), later);
          }
        }
      }
    }
  };
  // A small mesh's rows take less than starting a thread.
  const int threads =
      std::min(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)), 1 + polys / 128);
  std::vector<std::thread> helpers;
  for (int k = 1; k < threads; ++k) {
    try {
      helpers.emplace_back(search, k, threads);
    } catch (const std::system_error&) {
      search(k, threads);  // no thread to be had: this one does those rows too
    }
  }
  search(0, threads);
  for (std::thread& h : helpers) h.join();
  return r;
}

void NavMeshRoutes::Portal(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, float* left, float* right) {
  const float* v0 = &tile.verts[poly.verts[link.edge] * 3];
  const float* v1 = &tile.verts[poly.verts[(link.edge + 1) % static_cast<int>(poly.vertCount)] * 3];
  dtVcopy(left, v0);
  dtVcopy(right, v1);
  // On a tile border only the linked part of the edge is shared.
  if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
    const float s = 1.0f / 255.0f;
    dtVlerp(left, v0, v1, static_cast<float>(link.bmin) * s);
    dtVlerp(right, v0, v1, static_cast<float>(link.bmax) * s);
  }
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
  // A polygon number past its tile's lands on another tile's reference; a stale salt differs too.
  if (d >= refs_.size() || refs_[d] != ref) return -1;
  return static_cast<int>(d);
}

float NavMeshRoutes::Walk(const uint16_t* row, int target, int from, int e, const float* end, int avoid) const {
  const int edges = edgeCount();
  // Past the first edge each one is checked to touch the polygon entered before it is crossed.
  if (!edges_[static_cast<size_t>(e)].Touches(from)) return -1;
  float sum = 0;
  for (int steps = 0; steps <= edges; ++steps) {
    const Edge& x = edges_[static_cast<size_t>(e)];
    const int into = x.Other(from);
    if (into == avoid) return -1;
    const uint16_t n = row[e];
    if (n == kArrive) return into == target ? sum + Distance(x.mid, end) * cost_[static_cast<size_t>(into)] : -1;
    // The row leads on from the other side of this edge when its next edge is not one of the polygon entered.
    if (n >= edges || !edges_[n].Touches(into)) return -1;
    sum += Distance(x.mid, edges_[n].mid) * cost_[static_cast<size_t>(into)];
    from = into;
    e = n;
  }
  return -1;
}

int NavMeshRoutes::BestExit(const uint16_t* row, int target, int from, const float* pos, const float* end,
                            int avoid, float& cost) const {
  // The way out of the first polygon depends on where in it the route starts, so each is weighed whole.
  int best = -1;
  cost = std::numeric_limits<float>::infinity();
  for (int i = firstSide_[static_cast<size_t>(from)]; i < firstSide_[static_cast<size_t>(from) + 1]; ++i) {
    const int e = sides_[static_cast<size_t>(i)].edge;
    if (row[e] == kNone) continue;
    const float rest = Walk(row, target, from, e, end, avoid);
    if (rest < 0) continue;
    const float g = Distance(pos, edges_[static_cast<size_t>(e)].mid) * cost_[static_cast<size_t>(from)] + rest;
    if (g < cost) cost = g, best = e;
  }
  return best;
}

NavMeshRoutes::Result NavMeshRoutes::Find(PolyRef startRef, PolyRef endRef, const float* start, const float* end,
                                          PolyRef* out, int* count, int max, float* portals, bool* portalsKnown) const {
  *count = 0;
  if (portalsKnown) *portalsKnown = portals != nullptr;
  const int s = Dense(startRef), t = Dense(endRef);
  if (s < 0 || t < 0) return Result::Unknown;
  if (max < 1) return Result::TooLong;
  if (s == t) {
    out[0] = startRef;
    *count = 1;
    return Result::Found;
  }
  // A row leads to its target's centre, a poor guess at the end point in a long polygon. So the route is
  // planned to each neighbour of the end polygon instead, up to the midpoint of the edge into it, and the
  // way in that costs least from the true start to the true end is taken.
  const size_t width = edges_.size();
  int bestIn = -1, bestExit = -1;
  float best = std::numeric_limits<float>::infinity();
  for (int i = firstSide_[static_cast<size_t>(t)]; i < firstSide_[static_cast<size_t>(t) + 1]; ++i) {
    const Side& last = sides_[static_cast<size_t>(i)];
    const float* mid = edges_[static_cast<size_t>(last.edge)].mid;
    const float tail = Distance(mid, end) * cost_[static_cast<size_t>(t)];
    float g = 0;
    int exit = -1;
    if (last.other == s) {
      g = Distance(start, mid) * cost_[static_cast<size_t>(s)];
    } else {
      // A way to the neighbour through the end polygon itself would cross it twice.
      exit = BestExit(&next_[static_cast<size_t>(last.other) * width], last.other, s, start, mid, t, g);
      if (exit < 0) continue;
    }
    if (g + tail < best) best = g + tail, bestIn = i, bestExit = exit;
  }
  if (bestIn < 0) return Result::NoRoute;
  int n = 0;
  out[n++] = startRef;
  // Crossing `e` out of `from`, after the first n polygons.
  auto cross = [&](int e, int from) {
    if (!portals) return;
    const size_t side = static_cast<size_t>(e) * 2 + (edges_[static_cast<size_t>(e)].a == from ? 0 : 1);
    if (!portalKnown_[side]) *portalsKnown = false;
    std::memcpy(&portals[static_cast<size_t>(n - 1) * 6], &portals_[side * 6], 6 * sizeof(float));
  };
  int from = s;
  if (bestExit >= 0) {
    // Walk checked this route edge by edge already.
    const uint16_t* row = &next_[static_cast<size_t>(sides_[static_cast<size_t>(bestIn)].other) * width];
    for (int e = bestExit;; e = row[e]) {
      if (n >= max) return Result::TooLong;
      cross(e, from);
      from = edges_[static_cast<size_t>(e)].Other(from);
      out[n++] = refs_[static_cast<size_t>(from)];
      if (row[e] == kArrive) break;
    }
  }
  if (n >= max) return Result::TooLong;
  cross(sides_[static_cast<size_t>(bestIn)].edge, from);
  out[n++] = endRef;
  *count = n;
  return Result::Found;
}

}  // namespace engine
