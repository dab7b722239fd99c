/*
 * Turns walkable triangles into a tiled Detour navigation mesh, stores and reloads that mesh as
 * bytes, and answers position and path queries on it. A bake and a load both end with a list of
 * raw tile blobs and then go through the same Init, which gives Detour its own copies and tries to
 * build a route table on top. The blobs stay behind untouched as the source for saving and
 * counting. A path query snaps both ends to polygons, takes the polygon corridor from the table
 * or, failing that, from Detour's search, and pulls a string through the shared edges to get
 * corners. Queries need a successful Init first; without a query object they report failure.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshRoutes.h"

namespace engine {

// ---- geometry and paths ----

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  // Every triangle brings its own three vertices and shares none, so the indices simply follow the
  // current count: with 6 vertices present the new triangle is 6, 7, 8. The base has to be read
  // before the pushes change the size.
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  triangles.push_back(base);
  triangles.push_back(base + 1);
  triangles.push_back(base + 2);
}

// Each of the six faces is split into two triangles, so a box adds 12 triangles and 36 vertices.
// The corners may come from any rotation, scale or mirroring, because the facing is worked out
// from the points and not from the table's order.
void NavMeshGeometry::AddBox(const Vector3 c[8]) {
  // Corner k has bit 0 for +x, bit 1 for +y, bit 2 for +z in the box's own frame.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  Vector3 centre;
  for (int k = 0; k < 8; ++k) centre += c[k];
  centre /= 8;
  for (const auto& f : kFaces) {
    const Vector3 faceCentre = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) / 4;
    // The direction from the box's middle to the face's middle points outward however the box is
    // transformed, which makes it the reference for the winding test below.
    const Vector3 out = faceCentre - centre;
    for (int t = 0; t < 2; ++t) {
      // A fan around the face's first corner: face {2, 3, 7, 6} gives 2, 3, 7 and then 2, 7, 6. On
      // an upright unit box the first has a cross product of (0, -1, 0) while the face looks up,
      // so its last two corners are swapped.
      Vector3 a = c[f[0]], b = c[f[1 + t]], d = c[f[2 + t]];
      // Recast reads a triangle as walkable from the side where (b - a) x (d - a) points; a mirrored
      // transform flips the corner order, so each triangle is turned to face out of the box.
      if (Vector3::Dot(Vector3::Cross(b - a, d - a), out) < 0) std::swap(b, d);
      AddTriangle(a, b, d);
    }
  }
}

// Sums the straight pieces between corners. A partial path is measured to where it ends, and 0
// stands both for an invalid path and for one with a single corner, so the status has to tell them
// apart.
float NavMeshPath::Length() const {
  if (status == NavMeshPathStatus::PathInvalid || corners.size() < 2) return 0;
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
  return sum;
}

// ---- the mesh ----

NavMeshData::NavMeshData() : filter_(std::make_unique<dtQueryFilter>()) {}

// The query refers to the mesh, so it goes first. Either pointer may be null when Init did not run
// or stopped early, which Detour's free functions accept. Freeing the mesh also frees the tile
// copies it was given in Init.
NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMeshData::tileCount() const { return static_cast<int>(tiles_.size()); }

// Reads the count out of every stored tile header on each call, so a caller in a loop should keep
// the result. The header is copied out because the blob is a plain byte array.
int NavMeshData::polygonCount() const {
  int n = 0;
  for (const Tile& t : tiles_) {
    dtMeshHeader h;
    std::memcpy(&h, t.data.data(), sizeof h);
    n += h.polyCount;
  }
  return n;
}

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Smallest power of two that is not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds up, so it is the number of bits needed to number v things: 8 gives 3 and 5 gives 3 as
// well.
int Log2(int v) {
  int b = 0;
  while ((1 << b) < v) ++b;
  return b;
}

// Owns the intermediate results of one tile, so that each early return in BuildTile releases
// whatever had been allocated by then. Stages not reached stay null, which Recast's free functions
// accept.
struct RecastTile {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastTile() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// One tile of Recast's pipeline; empty when nothing walkable lies in it.
std::vector<uint8_t> BuildTile(rcContext& ctx, const rcConfig& base, int tx, int ty, const float* origin,
                               const std::vector<float>& verts, const std::vector<int>& tris,
                               const std::vector<float>& triBoxes) {
  // The shared settings are copied because the bounds set below differ from tile to tile.
  rcConfig cfg = base;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorld;
  cfg.bmin[2] = origin[2] + static_cast<float>(ty) * tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld;
  cfg.bmax[2] = cfg.bmin[2] + tileWorld;
  const float tileMin[3] = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
  const float tileMax[3] = {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
  // The tile is built with a margin of neighbouring ground, so erosion and regions near its edge
  // see what lies beyond it. With 0.5 m cells, 64 cells per tile and a radius of 2 cells, the
  // border is 5 cells: a 32 m tile is voxelised over 37 m, or 74 cells a side.
  cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

  std::vector<int> picked;
  const int triCount = static_cast<int>(tris.size() / 3);
  for (int t = 0; t < triCount; ++t) {
    const float* b = &triBoxes[static_cast<size_t>(t) * 4];
    // A box is stored as min x, min z, max x, max z, hence b[1] and b[3] against the bounds' index
    // 2. The test uses the widened bounds, and a triangle that only touches them is kept.
    if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
    // The picked indices still refer to the full vertex array, so nothing is renumbered and the
    // vertex count passed on is that of the whole geometry.
    picked.insert(picked.end(), tris.begin() + t * 3, tris.begin() + t * 3 + 3);
  }
  if (picked.empty()) return {};
  const int nt = static_cast<int>(picked.size() / 3);
  const int nv = static_cast<int>(verts.size() / 3);

  RecastTile r;
  r.solid = rcAllocHeightfield();
  if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return {};
  // Zero is Recast's unwalkable area. Triangles that are too steep keep it but are rasterized all
  // the same, so that they still block the way and limit the headroom.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, picked.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, picked.data(), areas.data(), nt, *r.solid, cfg.walkableClimb))
    return {};
  // The order matters: this filter lets low obstacles such as kerbs be stepped onto and would undo
  // the ledge filter's marks, so the ledge filter has to follow it. All three work on the solid
  // heightfield and must be done before it is compacted.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
  r.chf = rcAllocCompactHeightfield();
  if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf)) return {};
  // Shrinks the walkable area by the agent's radius, so that a path can treat the agent as a point
  // and still keep its body off walls and edges.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return {};
  // The region step reads this distance field, so it cannot be left out or moved after it.
  if (!rcBuildDistanceField(&ctx, *r.chf)) return {};
  if (!rcBuildRegions(&ctx, *r.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  r.cset = rcAllocContourSet();
  if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset)) return {};
  if (r.cset->nconts == 0) return {};
  r.pmesh = rcAllocPolyMesh();
  if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) return {};
  r.dmesh = rcAllocPolyMeshDetail();
  if (!r.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
    return {};
  if (r.pmesh->nverts == 0 || r.pmesh->npolys == 0) return {};

  // Detour's filter skips a polygon whose flags share no bit with its include mask, so each
  // polygon needs at least one bit set. The area is reset to 0 so that all ground has the same
  // cost.
  std::vector<unsigned short> flags(static_cast<size_t>(r.pmesh->npolys), 1);
  for (int i = 0; i < r.pmesh->npolys; ++i) r.pmesh->areas[i] = 0;

  dtNavMeshCreateParams p;
  // Zeroing also says that there are no off-mesh connections, which CheckTile later insists on
  // when the tile is loaded.
  std::memset(&p, 0, sizeof p);
  p.verts = r.pmesh->verts;
  p.vertCount = r.pmesh->nverts;
  p.polys = r.pmesh->polys;
  p.polyAreas = r.pmesh->areas;
  p.polyFlags = flags.data();
  p.polyCount = r.pmesh->npolys;
  p.nvp = r.pmesh->nvp;
  p.detailMeshes = r.dmesh->meshes;
  p.detailVerts = r.dmesh->verts;
  p.detailVertsCount = r.dmesh->nverts;
  p.detailTris = r.dmesh->tris;
  p.detailTriCount = r.dmesh->ntris;
  // Converted back from whole cells, so the tile carries the rounded sizes the voxels were built
  // with: a height of 2 m at 0.3 m per cell is 7 cells and is stored as 2.1 m.
  p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  // Recast has already taken the border off the polygon mesh's bounds, so these are the bounds of
  // the tile itself and neighbouring tiles meet at their edges.
  rcVcopy(p.bmin, r.pmesh->bmin);
  rcVcopy(p.bmax, r.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  (void)tileMin;
  (void)tileMax;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  // Detour allocated the block, so it is copied into a vector and given back with Detour's own
  // free function.
  std::vector<uint8_t> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace

// Checks all input, derives the voxel settings, builds the tiles row by row and finishes with
// Init. On failure it returns null and, when `error` is given, writes the reason there.
std::shared_ptr<NavMeshData> NavMeshData::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                                               std::string* error) {
  // Written as conditions that must hold, so a NaN setting fails its comparison and is refused
  // with the rest.
  const bool sane = s.cellSize >= 0.05f && s.cellSize <= 10 && s.cellHeight >= 0.01f && s.cellHeight <= 10 &&
                    s.tileSize >= 16 && s.tileSize <= 1024 && s.agentRadius >= 0 && s.agentRadius <= 100 &&
                    s.agentHeight > 0 && s.agentHeight <= 100 && s.agentClimb >= 0 && s.agentClimb <= 100 &&
                    s.agentSlope >= 0 && s.agentSlope <= 90;
  if (!sane) {
    SetError(error, "the bake settings are out of range");
    return nullptr;
  }
  if (geometry.triangles.empty() || geometry.triangles.size() % 3 != 0) {
    SetError(error, "no walkable geometry to bake");
    return nullptr;
  }
  const int nv = static_cast<int>(geometry.vertices.size());
  std::vector<float> verts;
  verts.reserve(geometry.vertices.size() * 3);
  float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
  for (const Vector3& v : geometry.vertices) {
    // Checked for every vertex, even one that no triangle uses, because all of them widen the
    // bounds that decide the number of tiles.
    if (!v.isFinite() || std::fabs(v.x) > 1e6f || std::fabs(v.y) > 1e6f || std::fabs(v.z) > 1e6f) {
      SetError(error, "a vertex is not finite or lies too far out");
      return nullptr;
    }
    const float c[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      bmin[k] = std::min(bmin[k], c[k]);
      bmax[k] = std::max(bmax[k], c[k]);
    }
    verts.insert(verts.end(), c, c + 3);
  }
  for (int i : geometry.triangles)
    if (i < 0 || i >= nv) {
      SetError(error, "a triangle names a vertex that does not exist");
      return nullptr;
    }
  // Flat ground would otherwise have no vertical extent. Ground at y = 0 with a 2 m agent gets a
  // range from -1 to 3, which leaves room above the highest surface for the agent to stand. The
  // lowered value also becomes the height of the grid's origin.
  bmin[1] -= 1;
  bmax[1] += s.agentHeight + 1;

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Each size is rounded to the cautious side: height and radius up, climb down. With cells 0.25 m
  // high, 1.8 m of height is 7.2 and becomes 8 cells, while a climb of 0.4 m is 1.6 and becomes 1
  // cell, so only steps of 0.25 m count.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Outline edges are not cut into 12 m pieces: a street becomes a few long polygons instead of a strip of
  // short ones, and the path search visits a third as many over the same roads. The corridors come out as
  // short as before (compared over random pairs across the city). Merging larger regions as well made
  // polygons the drivers lost their way on, so that stays.
  cfg.maxEdgeLen = 0;
  cfg.maxSimplificationError = 1.3f;
  // Both region limits are in cells, so their size on the ground changes with the cell size: 64
  // cells of 0.5 m are 16 square metres.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit; tile creation fails for polygons with more corners.
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // The border must be wider than the erosion radius, or the cut edge of the voxel grid would be
  // eroded like a wall and eat into the tile.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.bmin[1] = bmin[1];
  cfg.bmax[1] = bmax[1];

  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
  // Rounded up so that a last, partly filled tile is included: 130 cells at 64 per tile give (130
  // + 63) / 64 = 3 tiles.
  const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize, th = (gh + cfg.tileSize - 1) / cfg.tileSize;
  // A 32-bit polygon reference holds a tile index, a polygon index and at least 10 bits of salt,
  // so tiles and polygons share 22 bits. At the limit of 14 tile bits, 8 remain, or 256 polygons
  // per tile.
  const int tileBits = Log2(NextPow2(std::max(1, tw * th)));
  if (tileBits > 14) {
    SetError(error, "the geometry spans too many tiles; use larger cells or tiles");
    return nullptr;
  }

  // Per triangle its xz box, so each tile picks its triangles without touching the vertices again.
  std::vector<float> triBoxes;
  triBoxes.reserve(geometry.triangles.size() / 3 * 4);
  for (size_t t = 0; t < geometry.triangles.size(); t += 3) {
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const Vector3& v = geometry.vertices[static_cast<size_t>(geometry.triangles[t + k])];
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
    }
    triBoxes.insert(triBoxes.end(), {x0, z0, x1, z1});
  }

  auto nav = std::make_shared<NavMeshData>();
  rcVcopy(nav->origin_, bmin);
  nav->tileWidth_ = nav->tileHeight_ = static_cast<float>(cfg.tileSize) * cfg.cs;
  nav->maxTiles_ = 1 << tileBits;
  // The bits that the tiles leave over: 300 tiles round up to 512, which takes 9 bits and leaves
  // 13, or 8192 polygons per tile.
  nav->maxPolys_ = 1 << (22 - tileBits);
  rcContext ctx(false);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      std::vector<uint8_t> data = BuildTile(ctx, cfg, x, y, bmin, verts, geometry.triangles, triBoxes);
      // Empty tiles are left out, so a position in the list says nothing about the grid. Each
      // blob's header carries its own grid place.
      if (!data.empty()) nav->tiles_.push_back({std::move(data)});
    }
  if (nav->tiles_.empty()) {
    SetError(error, "nothing walkable came out of the bake");
    return nullptr;
  }
  if (!nav->Init(error)) return nullptr;
  return nav;
}

// Builds the live Detour objects from tiles_, the origin and the limits, which must all be set
// before. After a failure the half-built objects stay in the members for the destructor, and both
// callers drop the whole object.
bool NavMeshData::Init(std::string* error) {
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!mesh_ || !query_) {
    SetError(error, "out of memory");
    return false;
  }
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  rcVcopy(params.orig, origin_);
  params.tileWidth = tileWidth_;
  params.tileHeight = tileHeight_;
  params.maxTiles = maxTiles_;
  params.maxPolys = maxPolys_;
  if (dtStatusFailed(mesh_->init(&params))) {
    SetError(error, "Detour refused the grid parameters");
    return false;
  }
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const std::vector<uint8_t>& bytes = tiles_[i].data;
    // The mesh gets its own copy because addTile writes links into the block it is given, while
    // the bytes in tiles_ must stay as they were baked or read. The block comes from dtAlloc
    // because DT_TILE_FREE_DATA has the mesh release it with dtFree.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!copy) {
      SetError(error, "out of memory");
      return false;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    // Ownership passes to the mesh only when the tile is added, so the copy is freed here on
    // failure.
    if (dtStatusFailed(mesh_->addTile(copy, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      SetError(error, "tile " + std::to_string(i) + " could not be added");
      return false;
    }
  }
  // The second argument is the number of search nodes. A search that runs out of them ends with a
  // partial path.
  if (dtStatusFailed(query_->init(mesh_, 4096))) {
    SetError(error, "the path search could not be set up");
    return false;
  }
  // Some tens of milliseconds on the city, paid once at load so no query has to search.
  std::string why;
  // The table is optional. When it cannot be built, routes_ stays null, path queries go to the
  // search, and Init still succeeds.
  routes_ = NavMeshRoutes::Build(*mesh_, *filter_, &why);
  if (!routes_) {
    static std::atomic<bool> told{false};
    // The exchange lets one caller through per process, even if several meshes are set up at once
    // on different threads.
    if (!told.exchange(true)) Log::Info("Navigation mesh without a route table ({}); paths use the search", why);
  }
  return true;
}

// ---- the stored form ----

namespace {

constexpr char kMagic[8] = {'C', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
// Deserialize accepts exactly this number, so a change to the stored layout needs a new one;
// otherwise old files would be read with the wrong layout.
constexpr uint32_t kVersion = 1;
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr uint32_t kMaxTileBytes = 16u << 20;

// Appends values as their raw bytes, in the machine's byte order and without padding. Callers cast
// integers to a fixed width first so that the layout does not hang on the size of int.
struct Writer {
  std::vector<uint8_t> out;
  template <class T>
  void Put(T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
  }
};

// Reads values in the order Writer put them. `at` must never pass the end of the input, or the
// subtraction in Get would wrap around; a read that does not fit returns false and changes neither
// `v` nor `at`.
struct Reader {
  std::span<const uint8_t> in;
  size_t at = 0;
  template <class T>
  bool Get(T& v) {
    if (in.size() - at < sizeof(T)) return false;
    std::memcpy(&v, in.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

bool Finite(const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Bakes start from geometry within 1e6 of the origin; far past that Detour's squared distances overflow to
// infinity, no edge counts as nearest and it reads through a null pointer.
bool Near(const float* v, size_t n) {
  // The negated comparison also refuses NaN, for which `<=` is false, so callers need no separate
  // test for finite numbers.
  for (size_t i = 0; i < n; ++i)
    if (!(std::fabs(v[i]) <= 1e7f)) return false;
  return true;
}

// Fills `out` from the tile's bytes at `p`; an empty list copies nothing (its data() may be null).
template <class T>
void CopyInto(std::vector<T>& out, const uint8_t* p) {
  if (!out.empty()) std::memcpy(out.data(), p, out.size() * sizeof(T));
}

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 5 gives 8, while 0 and 8
// stay as they are.
size_t Align4(size_t v) { return (v + 3) & ~size_t(3); }

// Checks one tile's Detour data completely: Detour itself trusts every count and index in it.
bool CheckTile(std::span<const uint8_t> data, int maxPolys, std::string& why) {
  // The checks build on one another: counts are bounded before sizes are computed from them, and
  // the total size is matched before any section is read.
  dtMeshHeader h;
  if (data.size() < sizeof h) {
    why = "shorter than its header";
    return false;
  }
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    why = "not Detour tile data of the supported version";
    return false;
  }
  // Bounds every count to about a million, so the section sizes computed from them below cannot
  // overflow.
  constexpr int kCap = 1 << 20;
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > kCap) {
      why = "a count is negative or too large";
      return false;
    }
  if (h.polyCount < 1 || h.polyCount > maxPolys || h.vertCount < 3 || h.maxLinkCount < 1) {
    why = "polygon, vertex or link counts out of range";
    return false;
  }
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
    why = "off-mesh connections are not supported";
    return false;
  }
  // Polygon i and detail mesh i belong together, and the loop over the detail meshes below indexes
  // the polygons on that basis.
  if (h.detailMeshCount != h.polyCount) {
    why = "the detail meshes do not match the polygons";
    return false;
  }
  if (h.layer < 0 || h.layer > 255 || std::abs(h.x) > (1 << 20) || std::abs(h.y) > (1 << 20)) {
    why = "the tile's grid position is out of range";
    return false;
  }
  // The first test covers three neighbouring header fields at once: walkable height, radius and
  // climb.
  if (!Finite(&h.walkableHeight, 3) || !Near(h.bmin, 3) || !Near(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) {
    why = "a header number is not finite or the tile's bounds lie too far out";
    return false;
  }
  // The sections in the order in which Detour lays them out, each padded to 4 bytes. There is none
  // for off-mesh connections, which were refused above.
  const size_t header = Align4(sizeof(dtMeshHeader));
  const size_t verts = Align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
  const size_t polys = Align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
  const size_t links = Align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
  const size_t dmeshes = Align4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
  const size_t dverts = Align4(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
  const size_t dtris = Align4(4 * static_cast<size_t>(h.detailTriCount));
  const size_t bv = Align4(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
  // Demanding the exact size, not just enough bytes, keeps each pointer step below inside the tile
  // and ties the arrays allocated from the counts to bytes that are really there.
  if (header + verts + polys + links + dmeshes + dverts + dtris + bv != data.size()) {
    why = "its size does not match its counts";
    return false;
  }
  const uint8_t* p = data.data() + header;
  std::vector<float> vs(static_cast<size_t>(h.vertCount) * 3);
  CopyInto(vs, p);
  if (!Near(vs.data(), vs.size())) {
    why = "a vertex is not finite or lies too far out";
    return false;
  }
  p += verts;
  std::vector<dtPoly> ps(static_cast<size_t>(h.polyCount));
  CopyInto(ps, p);
  // The links are stepped over unread, because Detour builds that list anew when the tile is
  // added.
  p += polys + links;
  for (const dtPoly& poly : ps) {
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND) {
      why = "a polygon has a bad vertex count or type";
      return false;
    }
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h.vertCount) {
        why = "a polygon names a vertex that does not exist";
        return false;
      }
      const unsigned short n = poly.neis[k];
      // Zero means no neighbour and other plain values are a polygon index plus one, so with 10
      // polygons 10 is valid and names polygon 9, while 11 is refused. A value with the external
      // bit set marks an edge on the tile's border and holds a side instead of an index.
      if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount) {
        why = "a polygon names a neighbour that does not exist";
        return false;
      }
    }
  }
  std::vector<dtPolyDetail> ds(static_cast<size_t>(h.detailMeshCount));
  CopyInto(ds, p);
  p += dmeshes;
  std::vector<float> dv(static_cast<size_t>(h.detailVertCount) * 3);
  CopyInto(dv, p);
  if (!Near(dv.data(), dv.size())) {
    why = "a detail vertex is not finite or lies too far out";
    return false;
  }
  p += dverts;
  const uint8_t* tris = p;
  p += dtris;
  for (size_t i = 0; i < ds.size(); ++i) {
    const dtPolyDetail& d = ds[i];
    // Added in 64 bits, so that a huge base cannot wrap around and appear to lie inside.
    if (static_cast<uint64_t>(d.vertBase) + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        static_cast<uint64_t>(d.triBase) + d.triCount > static_cast<uint64_t>(h.detailTriCount) || d.triCount == 0) {
      why = "a detail mesh lies outside the detail data";
      return false;
    }
    // Detail triangles number the polygon's own corners first and its extra detail vertices after
    // them. With 5 corners and 3 detail vertices, 0 to 4 and 5 to 7 are valid and 8 is not.
    const int limit = ps[i].vertCount + d.vertCount;
    bool outline = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      // A detail triangle takes four bytes: three vertex numbers and then one byte of edge flags,
      // which the outline test reads.
      const uint8_t* tri = tris + (static_cast<size_t>(d.triBase) + t) * 4;
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= limit) {
          why = "a detail triangle names a vertex that does not exist";
          return false;
        }
        outline = outline || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
      }
    }
    // Detour falls back to the nearest outline edge when a point is off the polygon; with none it
    // reads through a null pointer.
    if (!outline) {
      why = "a polygon's detail mesh marks none of its edges as the polygon's outline";
      return false;
    }
  }
  std::vector<dtBVNode> nodes(static_cast<size_t>(h.bvNodeCount));
  CopyInto(nodes, p);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const int v = nodes[i].i;
    // A leaf holds a polygon index; a negative value is how far to jump when the node's box is
    // missed. The jump may land just past the last node but no further: at node 7 of 10, -3 passes
    // and -4 does not. The 64-bit negation also handles the smallest int.
    const bool ok = v >= 0 ? v < h.polyCount
                           : static_cast<int64_t>(-static_cast<int64_t>(v)) <= static_cast<int64_t>(nodes.size() - i);
    if (!ok) {
      why = "a bounding-volume node points outside the tile";
      return false;
    }
  }
  return true;
}

}  // namespace

// Writes the header, the grid's origin, tile size and limits, then each tile as its length and
// bytes. Deserialize reads in the same order, so the two must change together. The route table is
// not stored; Init builds it again after loading.
std::vector<uint8_t> NavMeshData::Serialize() const {
  Writer w;
  w.out.insert(w.out.end(), kMagic, kMagic + 8);
  w.Put(kVersion);
  for (float v : origin_) w.Put(v);
  w.Put(tileWidth_);
  w.Put(tileHeight_);
  w.Put(static_cast<int32_t>(maxTiles_));
  w.Put(static_cast<int32_t>(maxPolys_));
  w.Put(static_cast<int32_t>(tiles_.size()));
  for (const Tile& t : tiles_) {
    w.Put(static_cast<uint32_t>(t.data.size()));
    w.out.insert(w.out.end(), t.data.begin(), t.data.end());
  }
  return w.out;
}

// Reads the whole input before any of it reaches Detour and stops at the first fault with null and
// a reason. The object under construction is local, so a half-read mesh never gets out.
std::shared_ptr<NavMeshData> NavMeshData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > kMaxFileBytes) {
    SetError(error, "the file is larger than 64 MiB");
    return nullptr;
  }
  Reader r{bytes};
  char magic[8];
  uint32_t version = 0;
  auto nav = std::make_shared<NavMeshData>();
  int32_t maxTiles = 0, maxPolys = 0, count = 0;
  // The size test comes first because the comparison reads 8 bytes.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
    SetError(error, "not a navigation mesh (bad header)");
    return nullptr;
  }
  r.at = sizeof magic;
  if (!r.Get(version) || version != kVersion) {
    SetError(error, "unsupported version");
    return nullptr;
  }
  bool ok = true;
  // Once a read fails, `ok` keeps the later ones from running, so one test after the last of them
  // is enough.
  for (float& v : nav->origin_) ok = ok && r.Get(v);
  ok = ok && r.Get(nav->tileWidth_) && r.Get(nav->tileHeight_) && r.Get(maxTiles) && r.Get(maxPolys) && r.Get(count);
  if (!ok) {
    SetError(error, "the header is cut short");
    return nullptr;
  }
  if (!Finite(nav->origin_, 3) || !std::isfinite(nav->tileWidth_) || !std::isfinite(nav->tileHeight_) ||
      nav->tileWidth_ <= 0 || nav->tileHeight_ <= 0) {
    SetError(error, "the grid's origin or tile size is not usable");
    return nullptr;
  }
  // The single limits are tested first, which keeps large values away from the rounding helpers.
  // The sum then applies the same 22 bits as the bake: 300 tiles and 8192 polygons need 9 + 13 and
  // pass, while 8193 polygons need 14 bits and do not.
  if (maxTiles < 1 || maxPolys < 1 || maxTiles > (1 << 14) || maxPolys > (1 << 21) ||
      Log2(NextPow2(maxTiles)) + Log2(NextPow2(maxPolys)) > 22) {
    SetError(error, "the tile and polygon limits are out of range");
    return nullptr;
  }
  if (count < 1 || count > maxTiles) {
    SetError(error, "the tile count " + std::to_string(count) + " is out of range");
    return nullptr;
  }
  nav->maxTiles_ = maxTiles;
  nav->maxPolys_ = maxPolys;
  // Grid places taken so far. A place holds one tile per layer, and catching a repeat here names
  // the tile at fault.
  std::set<std::tuple<int, int, int>> places;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    // Get must run first: it moves the position past the length field, and the last test compares
    // against what is left after it.
    if (!r.Get(size) || size > kMaxTileBytes || size > bytes.size() - r.at) {
      SetError(error, "tile " + std::to_string(i) + " is cut short or too large");
      return nullptr;
    }
    std::span<const uint8_t> data = bytes.subspan(r.at, size);
    std::string why;
    // Must come before the header copy below, since it is what establishes that the data is at
    // least a header long.
    if (!CheckTile(data, maxPolys, why)) {
      SetError(error, "tile " + std::to_string(i) + ": " + why);
      return nullptr;
    }
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (!places.insert({h.x, h.y, h.layer}).second) {
      SetError(error, "tile " + std::to_string(i) + " repeats a grid place");
      return nullptr;
    }
    nav->tiles_.push_back({std::vector<uint8_t>(data.begin(), data.end())});
    r.at += size;
  }
  // The tiles have to use up the input exactly; leftover bytes mean that the count and the
  // contents disagree.
  if (r.at != bytes.size()) {
    SetError(error, "bytes follow the last tile");
    return nullptr;
  }
  if (!nav->Init(error)) return nullptr;
  return nav;
}

// ---- queries ----

bool NavMeshData::SamplePosition(Vector3 point, Vector3 halfExtents, NavMeshHit& hit) const {
  // Cleared before anything can fail, so a caller that reuses `hit` does not see the previous
  // result.
  hit = NavMeshHit{};
  if (!query_ || !point.isFinite() || !halfExtents.isFinite()) return false;
  const float c[3] = {point.x, point.y, point.z};
  const float e[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  dtPolyRef ref = 0;
  float nearest[3];
  // A search that finds nothing in the box still reports success, with a reference of 0, so both
  // have to be tested.
  if (dtStatusFailed(query_->findNearestPoly(c, e, filter_.get(), &ref, nearest)) || !ref) return false;
  hit.position = {nearest[0], nearest[1], nearest[2]};
  hit.distance = Vector3::Distance(point, hit.position);
  hit.hit = true;
  return true;
}

// Fills `polys` with the polygons from start to end and returns their number, 0 for no route. The
// table is asked only when it serves this filter; any answer other than Found falls through to the
// search, which starts over in the same buffer.
int NavMeshData::FindCorridor(unsigned startRef, unsigned endRef, const float* start, const float* end,
                              const dtQueryFilter& filter, unsigned* polys, int max, bool& partial) const {
  partial = false;
  if (!query_ || max < 1) return 0;
  int n = 0;
  if (routes_ && routes_->Serves(filter) &&
      routes_->Find(startRef, endRef, start, end, polys, &n, max) == NavMeshRoutes::Result::Found)
    return n;
  return Search(startRef, endRef, start, end, filter, polys, max, partial);
}

// Detour's own search, to be called only with a query object in place. It returns 0 when it fails,
// and a route that stops short is returned with `partial` set.
int NavMeshData::Search(unsigned startRef, unsigned endRef, const float* start, const float* end,
                        const dtQueryFilter& filter, unsigned* polys, int max, bool& partial) const {
  partial = false;
  int n = 0;
  const dtStatus st = query_->findPath(startRef, endRef, start, end, &filter, polys, &n, max);
  if (dtStatusFailed(st) || n == 0) return 0;
  // The comparison with the last polygon also catches a route cut off because `polys` was full.
  partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != endRef;
  return n;
}

namespace {

// Adds a corner unless it repeats the last one; false once the list is full.
bool AppendCorner(const float* p, float* corners, int& count, int max) {
  // dtVequal allows a tiny distance, so corners that nearly coincide are merged as well. A skipped
  // repeat returns true because it takes no room.
  if (count > 0 && dtVequal(&corners[(count - 1) * 3], p)) return true;
  dtVcopy(&corners[count * 3], p);
  // The corner is already stored when this returns false, so the caller must stop there: another
  // call would write past the end. With room for 2, the second corner is kept and returns false.
  return ++count < max;
}

}  // namespace

// Finds the polygon for a point and writes the nearest position on it to `nearest`. A return of 0
// means that nothing lies in reach, and `nearest` must then not be used.
unsigned NavMeshData::Snap(const float* point, float* nearest) const {
  if (!query_) return 0;
  // Most points stand on the road. A polygon right under the point, within climbing height, is at distance 0:
  // any such polygon lies in the small box as well as the large one, and both searches keep the first of
  // them in the same order, so the small search's answer is the large one's. Only other points pay for the
  // large box.
  const float small[3] = {kOnMeshExtents.x, kOnMeshExtents.y, kOnMeshExtents.z};
  dtPolyRef ref = 0;
  bool over = false;
  query_->findNearestPoly(point, small, filter_.get(), &ref, nearest, &over);
  if (ref && over) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)) &&
        std::fabs(point[1] - nearest[1]) - tile->header->walkableClimb <= 0)
      return ref;
  }
  const float large[3] = {kSnapExtents.x, kSnapExtents.y, kSnapExtents.z};
  // A polygon found in the small box but beside the point, or too far above or below it, is
  // dropped, and the large box decides alone.
  ref = 0;
  query_->findNearestPoly(point, large, filter_.get(), &ref, nearest);
  return ref;
}

// Collects the shared edge of each pair of neighbouring polygons and hands them to Pull, which
// writes at most `max` corners. If one pair does not fit, the whole corridor goes to Detour, so
// results of the two are never mixed. A corridor of one polygon has no shared edge and goes
// straight to Pull.
int NavMeshData::StraightPath(const float* start, const float* end, const unsigned* polys, int n, float* corners,
                              int max) const {
  if (!query_ || !mesh_ || n < 1 || max < 1 || !polys[0] || n > kMaxPathPolygons) return 0;
  // The shared edge of each pair of polygons, its ends as seen from the first (left, then right); a pair that
  // is not linked, or a link that is not between ground polygons, is left to Detour.
  auto detour = [&] {
    int count = 0;
    query_->findStraightPath(start, end, polys, n, corners, nullptr, nullptr, &count, max);
    return count;
  };
  // One buffer per thread: it keeps its memory between calls, and queries running at the same time
  // on different threads do not overwrite each other's edges.
  static thread_local std::vector<float> portals;
  // Six floats per shared edge, left end then right end. n polygons have n - 1 edges, so the last
  // six stay unused.
  portals.resize(static_cast<size_t>(n) * 6);
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(polys[0], &tile, &poly))) return 0;
  for (int i = 0; i + 1 < n; ++i) {
    const dtMeshTile* nextTile = nullptr;
    const dtPoly* nextPoly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(polys[i + 1], &nextTile, &nextPoly))) return detour();
    if (poly->getType() != DT_POLYTYPE_GROUND || nextPoly->getType() != DT_POLYTYPE_GROUND) return detour();
    const dtLink* link = nullptr;
    // A polygon's links form a chain of indices into its tile's link array, which is why the walk
    // needs the tile as well as the polygon.
    for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
      if (tile->links[l].ref == polys[i + 1]) {
        link = &tile->links[l];
        break;
      }
    if (!link) return detour();
    float* left = &portals[static_cast<size_t>(i) * 6];
    NavMeshRoutes::Portal(*tile, *poly, *link, left, left + 3);
    // The second polygon of this pair is the first of the next, which saves looking each one up
    // twice.
    tile = nextTile;
    poly = nextPoly;
  }
  return Pull(start, end, polys, n, portals.data(), corners, max);
}

// Expects at least one polygon, room for one corner, and n - 1 shared edges in `portals`, each as
// left and right end. Returns the number of corners written, start and end included; a corridor
// without a bend gives just those two.
int NavMeshData::Pull(const float* start, const float* end, const unsigned* polys, int n, const float* portals,
                      float* corners, int max) const {
  // Both ends are drawn onto their polygons, since the funnel only holds for points inside the
  // corridor.
  float first[3], last[3];
  if (dtStatusFailed(query_->closestPointOnPolyBoundary(polys[0], start, first)) ||
      dtStatusFailed(query_->closestPointOnPolyBoundary(polys[n - 1], end, last)))
    return 0;
  int count = 0;
  if (!AppendCorner(first, corners, count, max)) return count;
  // The funnel: an apex and the narrowest left and right seen from it; where one side crosses the other, the
  // crossed side's end is a corner and the walk starts again from the portal after it. The three point at the
  // portals' own ends (nothing moves those), so a side is taken without copying it, and a side still at the
  // apex is known to be equal to it without measuring.
  const float* apex = first;
  const float* fl = first;
  const float* fr = first;
  int apexIndex = 0, leftIndex = 0, rightIndex = 0;
  // The crossed side's end becomes the apex and a corner; false when the corner list is full.
  auto newApex = [&](const float* side, int sideIndex) {
    apex = side;
    apexIndex = sideIndex;
    if (!AppendCorner(apex, corners, count, max)) return false;
    fl = fr = apex;
    leftIndex = rightIndex = apexIndex;
    return true;
  };
  // The last round has no edge left, so both sides become the end point and the funnel closes on
  // it.
  for (int i = 0; i < n; ++i) {
    const float* left = last;
    const float* right = last;
    if (i + 1 < n) {
      left = &portals[static_cast<size_t>(i) * 6];
      right = left + 3;
      // A start on the first edge itself passes it.
      float t = 0;
      // Only a start within 1 mm of the first edge, seen from above, skips it; such an edge would
      // open the funnel to almost a half turn and tell nothing about the direction.
      if (i == 0 && dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
    }
    // True when the new right end does not widen the funnel. It then becomes the right side unless
    // it has crossed the left one, in which case the path has to bend round the left end.
    if (dtTriArea2D(apex, fr, right) <= 0.0f) {
      if (fr == apex || dtVequal(apex, fr) || dtTriArea2D(apex, fl, right) > 0.0f) {
        fr = right;
        rightIndex = i;
      } else {
        if (!newApex(fl, leftIndex)) return count;
        // Goes back to the edge that the new corner came from, and the loop's increment moves on
        // to the next. Edges between there and the old position are walked again, because they
        // were judged from the old apex.
        i = apexIndex;
        continue;
      }
    }
    // The same test mirrored for the left side, with the signs turned round; here a crossing makes
    // the right end the corner.
    if (dtTriArea2D(apex, fl, left) >= 0.0f) {
      if (fl == apex || dtVequal(apex, fl) || dtTriArea2D(apex, fr, left) < 0.0f) {
        fl = left;
        leftIndex = i;
      } else {
        if (!newApex(fr, rightIndex)) return count;
        i = apexIndex;
        continue;
      }
    }
  }
  // There is room for this one, because a full list has already returned above. If the path ends
  // where it starts, the end is dropped as a repeat and one corner remains.
  AppendCorner(last, corners, count, max);
  return count;
}

// Snaps both ends, finds the corridor and turns it into corners. It returns true for a partial
// path too, so a caller that must arrive has to look at the status.
bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
  path.Clear();
  if (!query_ || !from.isFinite() || !to.isFinite()) return false;
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  float start[3], end[3];
  const dtPolyRef startRef = Snap(a, start), endRef = Snap(b, end);
  if (!startRef || !endRef) return false;
  dtPolyRef polys[kMaxPathPolygons];
  float corners[kMaxCorners * 3];
  int n = 0, cornerCount = 0;
  bool partial = false;
  // A table route comes with its portals: the string is pulled through them without looking up a polygon.
  static thread_local std::vector<float> portals(static_cast<size_t>(kMaxPathPolygons) * 6);
  // Find sets this when it has filled in the edges as well; otherwise StraightPath derives them
  // from the polygons.
  bool known = false;
  // The table was built with the mesh's own filter, which nothing changes after: it serves it.
  if (routes_ && routes_->Find(startRef, endRef, start, end, polys, &n, kMaxPathPolygons, portals.data(), &known) ==
                     NavMeshRoutes::Result::Found) {
    cornerCount = known ? Pull(start, end, polys, n, portals.data(), corners, kMaxCorners)
                        : StraightPath(start, end, polys, n, corners, kMaxCorners);
  } else {
    n = Search(startRef, endRef, start, end, *filter_, polys, kMaxPathPolygons, partial);
    if (n == 0) return false;
    // The route stops short, so the snapped end lies outside the corridor. It is replaced by the
    // point of the last reached polygon nearest to the wanted target, and the string is pulled to
    // that.
    if (partial) query_->closestPointOnPoly(polys[n - 1], b, end, nullptr);
    cornerCount = StraightPath(start, end, polys, n, corners, kMaxCorners);
  }
  if (cornerCount == 0) return false;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
