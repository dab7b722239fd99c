#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshRoutes.h"
#include "engine/physics/BoxCollider.h"
#include "support/Harness.h"

using namespace engine;

namespace {

constexpr int kRoadLayer = 13;

// The mesh's own string pulling against Detour's over the same corridor: the very same corners, bit for bit,
// also where the list is cut short (a portal read from the wrong side of a link, a missed tile-border clamp or
// a restart from the wrong portal moves a corner).
void ExpectDetoursCorners(const NavMeshData& mesh, const float* start, const float* end, const dtPolyRef* polys,
                          int n, const std::string& what) {
  std::vector<float> mine(NavMeshData::kMaxCorners * 3), theirs(NavMeshData::kMaxCorners * 3);
  for (const int max : {1, 2, 3, NavMeshData::kMaxCorners}) {
    int expected = 0;
    mesh.detourQuery()->findStraightPath(start, end, polys, n, theirs.data(), nullptr, nullptr, &expected, max);
    const int got = mesh.StraightPath(start, end, polys, n, mine.data(), max);
    ASSERT_EQ(got, expected) << what << ", at most " << max;
    EXPECT_EQ(std::memcmp(mine.data(), theirs.data(), sizeof(float) * 3 * static_cast<size_t>(got)), 0)
        << what << ", at most " << max;
  }
}

// An L of road (east-west along z = 0, then north along x = 100), a separate stretch of road to the north
// west that no path reaches, and a building beside the road on the default layer that is never baked.
class NavMeshTest : public testing_support::WorldTest {
 protected:
  NavMeshTest() {
    Layers::Define(kRoadLayer, "CityRoad");
    Road("RoadEW", {0, -0.1f, 0}, {210, 0.2f, 10});
    Road("RoadNS", {100, -0.1f, 50}, {10, 0.2f, 110});
    Road("Island", {-75, -0.1f, 80}, {50, 0.2f, 10});
    SceneObject& b = world.CreateObject("Building");
    b.transform().SetPosition({0, 10, 30});
    b.AddComponent<BoxCollider>().size = {40, 20, 20};
  }
  ~NavMeshTest() override { Layers::ResetToDefaults(); }

  void Road(const char* name, Vector3 centre, Vector3 size) {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(kRoadLayer);
    o.transform().SetPosition(centre);
    o.AddComponent<BoxCollider>().size = size;
  }

  std::shared_ptr<NavMeshData> Bake() {
    NavMeshBuildSettings s;
    s.layers = LayerMask::Of(kRoadLayer);
    std::string why;
    auto mesh = NavMeshData::Bake(NavMeshSystem::CollectGeometry(world, s.layers), s, &why);
    EXPECT_TRUE(mesh) << why;
    return mesh;
  }
};

TEST_F(NavMeshTest, BakesTheRoadLayerIntoTilesAndAnswersNearestPointQueries) {
  auto mesh = Bake();
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->tileCount(), 1);
  EXPECT_TRUE(mesh->OnMesh({0, 0, 0}));
  EXPECT_TRUE(mesh->OnMesh({100, 0, 90}));
  // The building's roof and the ground beside the road are not part of it.
  EXPECT_FALSE(mesh->OnMesh({0, 20, 30}));
  EXPECT_FALSE(mesh->OnMesh({0, 0, 20}));

  // Off the road: the small search finds nothing, the larger one snaps to the road's kept-clear edge.
  NavMeshHit hit;
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 9}, NavMeshData::kOnMeshExtents, hit));
  EXPECT_FALSE(hit.hit);
  ASSERT_TRUE(mesh->SamplePosition({0, 0, 9}, NavMeshData::kSnapExtents, hit));
  EXPECT_NEAR(hit.position.z, 4, 0.7f);  // the edge kept 1 m clear
  EXPECT_NEAR(hit.position.y, 0, 0.3f);
  EXPECT_NEAR(hit.distance, 9 - hit.position.z, 0.3f);
  EXPECT_FALSE(mesh->SamplePosition({NAN, 0, 0}, NavMeshData::kSnapExtents, hit));
}

TEST_F(NavMeshTest, PathsAreCompletePartialOrInvalidWithCornersAndLength) {
  auto mesh = Bake();
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({-90, 0, 0}, {100, 0, 95}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);  // start, the bend, end
  EXPECT_NEAR(path.corners.front().x, -90, 0.5f);
  EXPECT_NEAR(path.corners.back().z, 95, 0.5f);
  // Round the bend: longer than the straight line, no longer than the two legs.
  const float straight = Vector3::Distance({-90, 0, 0}, {100, 0, 95});
  EXPECT_GT(path.Length(), straight + 10);
  EXPECT_LE(path.Length(), 190.0f + 95.0f + 1.0f);

  // The island is on the mesh but not connected: the path stops at the reachable point nearest to it.
  ASSERT_TRUE(mesh->CalculatePath({50, 0, 0}, {-75, 0, 80}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_GT(Vector3::Distance(path.corners.back(), {-75, 0, 80}), 50);

  // An end far from any road: invalid, no corners, length 0.
  EXPECT_FALSE(mesh->CalculatePath({50, 0, 0}, {50, 0, -300}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(path.Length(), 0);
}

// Paths over the small mesh cross tile borders, where only part of an edge is shared.
TEST_F(NavMeshTest, StraightPathsAcrossTileBordersHaveDetoursCorners) {
  NavMeshBuildSettings settings;
  settings.layers = LayerMask::Of(kRoadLayer);
  settings.tileSize = 24;
  auto mesh = NavMeshData::Bake(NavMeshSystem::CollectGeometry(world, settings.layers), settings);
  ASSERT_TRUE(mesh);
  ASSERT_GT(mesh->tileCount(), 8);
  dtNavMeshQuery* q = mesh->detourQuery();
  const float e[3] = {NavMeshData::kSnapExtents.x, NavMeshData::kSnapExtents.y, NavMeshData::kSnapExtents.z};
  std::vector<dtPolyRef> polys(NavMeshData::kMaxPathPolygons);
  for (float x = -100; x <= 100; x += 12.5f)
    for (const float z : {-3.0f, 0.0f, 2.5f})
      for (const Vector3 to : {Vector3{100, 0, 100}, Vector3{103, 0, 40}, Vector3{-100, 0, 3}}) {
        const float a[3] = {x, 0, z}, b[3] = {to.x, to.y, to.z};
        dtPolyRef s = 0, t = 0;
        float start[3], end[3];
        q->findNearestPoly(a, e, &mesh->filter(), &s, start);
        q->findNearestPoly(b, e, &mesh->filter(), &t, end);
        ASSERT_TRUE(s && t);
        int n = 0;
        q->findPath(s, t, start, end, &mesh->filter(), polys.data(), &n, NavMeshData::kMaxPathPolygons);
        ASSERT_GT(n, 0);
        ExpectDetoursCorners(*mesh, start, end, polys.data(), n, "from x " + std::to_string(x));
      }
}

// A street is baked into long polygons, not a strip of short pieces: the path search's cost grows with the
// polygons it visits. Across a grid of streets the path still takes the streets' shortest way.
TEST(NavMeshBake, StreetsBakeIntoLongPolygonsAndPathsStayAsShortAsTheStreets) {
  NavMeshGeometry g;
  auto slab = [&](float x0, float z0, float x1, float z1) {
    Vector3 c[8];
    for (int k = 0; k < 8; ++k) c[k] = {(k & 1) ? x1 : x0, (k & 2) ? 0.0f : -1.0f, (k & 4) ? z1 : z0};
    g.AddBox(c);
  };
  // Three streets each way, 100 m apart, 10 m wide.
  for (int i = 0; i < 3; ++i) {
    const float c = static_cast<float>(i) * 100;
    slab(-5, c - 5, 205, c + 5);
    slab(c - 5, -5, c + 5, 205);
  }
  std::string why;
  auto mesh = NavMeshData::Bake(g, NavMeshBuildSettings{}, &why);
  ASSERT_TRUE(mesh) << why;
  // 1260 m of street: cut into 12 m pieces it would take well over a hundred polygons.
  EXPECT_LT(mesh->polygonCount(), 90);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({0, 0, 0}, {200, 0, 200}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Along the streets (no detour round a block), cutting the junctions' corners.
  EXPECT_LE(path.Length(), 400.0f);
  EXPECT_GT(path.Length(), 360.0f);
  for (const Vector3& c : path.corners) EXPECT_TRUE(mesh->OnMesh(c)) << c.x << ", " << c.z;
}

TEST_F(NavMeshTest, StoredFormRoundTripsAndRefusesDamagedFiles) {
  auto mesh = Bake();
  ASSERT_TRUE(mesh);
  const std::vector<uint8_t> bytes = mesh->Serialize();
  std::string why;
  auto back = NavMeshData::Deserialize(bytes, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->tileCount(), mesh->tileCount());
  EXPECT_EQ(back->polygonCount(), mesh->polygonCount());
  EXPECT_EQ(back->Serialize(), bytes);
  NavMeshPath a, b;
  mesh->CalculatePath({-90, 0, 0}, {100, 0, 95}, a);
  back->CalculatePath({-90, 0, 0}, {100, 0, 95}, b);
  EXPECT_EQ(a.corners.size(), b.corners.size());
  EXPECT_FLOAT_EQ(a.Length(), b.Length());

  // Header: magic 8, version 4, origin 12, tile size 8, limits 8, count 4; then per tile its size and data.
  constexpr size_t kCount = 8 + 4 + 12 + 8 + 8, kFirstTile = kCount + 4 + 4;
  auto with = [&](size_t at, std::vector<uint8_t> patch) {
    std::vector<uint8_t> v = bytes;
    std::copy(patch.begin(), patch.end(), v.begin() + static_cast<long>(at));
    return v;
  };
  auto i32 = [](int32_t x) {
    std::vector<uint8_t> v(4);
    std::memcpy(v.data(), &x, 4);
    return v;
  };
  auto f32 = [](float x) {
    std::vector<uint8_t> v(4);
    std::memcpy(v.data(), &x, 4);
    return v;
  };
  // The first tile's detail triangles with no edge marked as the polygon's outline.
  std::vector<uint8_t> noOutline = bytes;
  {
    int32_t c[8];  // polygons, vertices, links, detail meshes, detail vertices, detail triangles, ...
    std::memcpy(c, bytes.data() + kFirstTile + 4 * 6, sizeof c);
    // Detour's tile: header 100, vertex 12, polygon 32, link 12, detail mesh 12, detail triangle 4 bytes.
    const size_t tris = kFirstTile + 100 + 12 * size_t(c[1]) + 32 * size_t(c[0]) + 12 * size_t(c[2]) +
                        12 * size_t(c[3]) + 12 * size_t(c[4]);
    for (int t = 0; t < c[5]; ++t) noOutline[tris + 4 * size_t(t) + 3] = 0;
  }
  std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 7), trailing = bytes;
  trailing.push_back(0);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"bad magic", with(0, {'X'})},
      {"other version", with(8, i32(7))},
      {"zero tiles", with(kCount, i32(0))},
      {"more tiles than the limit", with(kCount, i32(1 << 20))},
      {"tile size past the end", with(kCount + 4, i32(0x7fffffff))},
      {"not Detour tile data", with(kFirstTile, {0, 0, 0, 0})},
      {"truncated", truncated},
      {"trailing bytes", trailing},
      // Tile header: magic, version, x, y, layer, user id, then the polygon and vertex counts.
      {"negative polygon count", with(kFirstTile + 4 * 6, i32(-5))},
      {"vertex count past the data", with(kFirstTile + 4 * 7, i32(100000))},
      {"detail triangles without the polygon's outline", noOutline},
      // The first tile's first vertex follows its 100-byte header.
      {"vertex far out", with(kFirstTile + 100, f32(1e30f))},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(NavMeshData::Deserialize(c.data, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST_F(NavMeshTest, SceneWithoutStoredMeshBakesAtFirstUseWithALogLine) {
  NavMeshSystem& sys = NavMeshSystem::Of(world);
  ASSERT_TRUE(sys.mesh());
  EXPECT_TRUE(log.Contains("has no stored navigation mesh"));
  EXPECT_TRUE(NavMesh::OnMesh({0, 0, 0}));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 7}, hit, 5));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, hit, 5));
  const uint64_t v = sys.version();
  sys.mesh();
  EXPECT_EQ(sys.version(), v);  // baked once, not per query
}

TEST_F(NavMeshTest, AgentSteersTowardTheFirstCornerAndNeverMovesItsObject) {
  NavMeshSystem::Of(world).SetMesh(Bake());
  SceneObject& car = world.CreateObject("Car");
  car.transform().SetPosition({-90, 0, 0});
  auto& agent = car.AddComponent<NavMeshAgent>();
  agent.speed = 10;
  ASSERT_TRUE(agent.SetDestination({100, 0, 95}));
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
  Vector3 v = agent.desiredVelocity();
  EXPECT_NEAR(v.magnitude(), 10, 0.01f);
  EXPECT_GT(v.x, 9.5f);  // east, toward the bend
  Frames(10);
  EXPECT_EQ(car.transform().position(), Vector3(-90, 0, 0));

  // Moved by its owner past the bend: it now points north.
  car.transform().SetPosition({100, 0, 20});
  v = agent.desiredVelocity();
  EXPECT_GT(v.z, 9.5f);
  EXPECT_NEAR(agent.remainingDistance(), 75, 1.5f);

  // At the destination it wants nothing; an unreachable destination reads partial, an off-mesh one invalid.
  car.transform().SetPosition({100, 0, 95});
  EXPECT_EQ(agent.desiredVelocity(), Vector3::zero());
  EXPECT_TRUE(agent.SetDestination({-75, 0, 80}));
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(agent.SetDestination({0, 0, -400}));
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(agent.desiredVelocity(), Vector3::zero());
}

TEST_F(NavMeshTest, AgentFollowsATargetThatMovesAndHeadsStraightOnlyWhereThereIsNoMesh) {
  NavMeshSystem::Of(world).SetMesh(Bake());
  SceneObject& car = world.CreateObject("Car");
  car.transform().SetPosition({-90, 0, 0});
  auto& agent = car.AddComponent<NavMeshAgent>();
  agent.straightWithoutMesh = true;  // a mesh is there: it is used
  // A chase: the target creeps along the road a metre a step, round the bend.
  for (float x = 60; x <= 100; x += 1) {
    ASSERT_TRUE(agent.SetDestination({x, 0, 0}));
    ASSERT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete) << x;
    EXPECT_NEAR(agent.remainingDistance(), x + 90, 1.0f) << x;
  }
  for (float z = 0; z <= 40; z += 1) ASSERT_TRUE(agent.SetDestination({100, 0, z}));
  const NavMeshPath p = agent.path();
  ASSERT_GE(p.corners.size(), 3u);
  EXPECT_NEAR(p.corners.back().z, 40, 0.5f);
  // The creeping target walks onto the unreachable island: the path turns partial, never a wrong complete.
  EXPECT_TRUE(agent.SetDestination({-75, 0, 80}));
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(agent.isOnNavMesh() && agent.SetDestination({0, 0, 30}));  // the building

  // No mesh at all: without the stand-in there is no path; with it, the straight line.
  NavMeshSystem::Of(world).SetMesh(nullptr);
  SceneObject& loose = world.CreateObject("Loose");
  auto& a = loose.AddComponent<NavMeshAgent>();
  a.speed = 2;
  EXPECT_FALSE(a.SetDestination({10, 0, 10}));
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(a.desiredVelocity(), Vector3::zero());
  a.straightWithoutMesh = true;
  EXPECT_TRUE(a.SetDestination({0, 0, 10}));
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(a.desiredVelocity().z, 2, 1e-5f);
  EXPECT_NEAR(a.remainingDistance(), 10, 1e-4f);
  EXPECT_FALSE(a.SetDestination({NAN, 0, 0}));
}

// Routes from the mesh's table across the shipped city, against Detour's own search over the same mesh: the
// same outcome, the same end and a path hardly longer (a table built with the wrong costs or read from the
// wrong row shows as a detour round the blocks or a route that ends elsewhere).
class CityNavMeshTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(testing_support::SourceAssets() + "/traffic/Gameplay_night.navmesh", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    mesh = NavMeshData::Deserialize(bytes, &why);
    ASSERT_TRUE(mesh) << why;
    ASSERT_TRUE(mesh->routes()) << "the city's mesh has no route table";
  }
  // Detour's search and string pulling, as paths were found before the table.
  // Both ends snapped onto the mesh as a path query snaps them.
  void Snap(Vector3 from, Vector3 to, dtPolyRef& s, dtPolyRef& t, float* start, float* end) const {
    const float e[3] = {NavMeshData::kSnapExtents.x, NavMeshData::kSnapExtents.y, NavMeshData::kSnapExtents.z};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    s = t = 0;
    mesh->detourQuery()->findNearestPoly(a, e, &mesh->filter(), &s, start);
    mesh->detourQuery()->findNearestPoly(b, e, &mesh->filter(), &t, end);
  }
  bool Reference(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.Clear();
    dtNavMeshQuery* q = mesh->detourQuery();
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef s = 0, t = 0;
    float start[3], end[3];
    Snap(from, to, s, t, start, end);
    if (!s || !t) return false;
    std::vector<dtPolyRef> polys(NavMeshData::kMaxPathPolygons);
    int n = 0;
    const dtStatus st = q->findPath(s, t, start, end, &mesh->filter(), polys.data(), &n, NavMeshData::kMaxPathPolygons);
    if (dtStatusFailed(st) || n == 0) return false;
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(n) - 1] != t;
    if (partial) q->closestPointOnPoly(polys[static_cast<size_t>(n) - 1], b, end, nullptr);
    std::vector<float> corners(NavMeshData::kMaxCorners * 3);
    int c = 0;
    q->findStraightPath(start, end, polys.data(), n, corners.data(), nullptr, nullptr, &c, NavMeshData::kMaxCorners);
    for (int i = 0; i < c; ++i)
      path.corners.push_back({corners[static_cast<size_t>(i) * 3], corners[static_cast<size_t>(i) * 3 + 1],
                              corners[static_cast<size_t>(i) * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return c > 0;
  }
  // One seeded random for the tests that spread points over the mesh; Detour's random point takes a plain
  // function.
  static std::mt19937& Rng() {
    static std::mt19937 rng;
    return rng;
  }
  static float Rand() { return std::uniform_real_distribution<float>(0, 1)(Rng()) * 0.9999f; }
  // A point spread over the mesh by area, half a metre above it.
  Vector3 RandomPointOnMesh() const {
    dtPolyRef ref = 0;
    float p[3] = {0, 0, 0};
    EXPECT_TRUE(dtStatusSucceed(mesh->detourQuery()->findRandomPoint(&mesh->filter(), &Rand, &ref, p)));
    return Vector3{p[0], p[1] + 0.5f, p[2]};
  }
  std::shared_ptr<NavMeshData> mesh;
};

TEST_F(CityNavMeshTest, TableRoutesAreAsShortAsDetoursSearchAndEndAtTheSamePlace) {
  std::vector<std::pair<Vector3, Vector3>> trips = {
      {{-495, 0, -500}, {500, 0, 495}}, {{500, 0, -495}, {-495, 0, 500}}, {{0, 0, 0}, {480, 0, 10}},
      // The way into the end polygon from one neighbour ties with a way through the end to another.
      {{0.166f, 0.2f, 167.065f}, {48.918f, 0.2f, 6.130f}}};
  // Points spread over the mesh by area, and a few off it, from a seeded random.
  Rng().seed(15);
  for (int i = 0; i < 1000; ++i) trips.push_back({RandomPointOnMesh(), RandomPointOnMesh()});
  for (int i = 0; i < 20; ++i)
    trips.push_back({RandomPointOnMesh(), {Rand() * 1100 - 550, 0, Rand() * 1100 - 550}});
  float worst = 1;
  for (size_t i = 0; i < trips.size(); ++i) {
    const auto& [from, to] = trips[i];
    NavMeshPath path, expected;
    const bool found = Reference(from, to, expected);
    ASSERT_EQ(mesh->CalculatePath(from, to, path), found) << "trip " << i;
    if (!found) continue;
    EXPECT_EQ(path.status, expected.status) << "trip " << i;
    EXPECT_LT(Vector3::Distance(path.corners.front(), expected.corners.front()), 0.01f) << "trip " << i;
    EXPECT_LT(Vector3::Distance(path.corners.back(), expected.corners.back()), 0.01f) << "trip " << i;
    // Both weigh routes between edge midpoints, and the pulled string of either comes out shorter now and
    // then (the table's by at most 6 % over 16000 trips, on routes its midpoints make cheaper than Detour's).
    EXPECT_LE(path.Length(), expected.Length() * 1.06f + 0.5f) << "trip " << i;
    // The corridor under it crosses no polygon twice and ends in the end's polygon.
    dtPolyRef s = 0, t = 0;
    float start[3], end[3];
    Snap(from, to, s, t, start, end);
    std::vector<dtPolyRef> polys(NavMeshData::kMaxPathPolygons);
    bool partial = false;
    const int n =
        mesh->FindCorridor(s, t, start, end, mesh->filter(), polys.data(), NavMeshData::kMaxPathPolygons, partial);
    ASSERT_GT(n, 0) << "trip " << i;
    polys.resize(static_cast<size_t>(n));
    EXPECT_EQ(polys.front(), s) << "trip " << i;
    if (!partial) {
      EXPECT_EQ(polys.back(), t) << "trip " << i;
    }
    std::sort(polys.begin(), polys.end());
    EXPECT_EQ(std::adjacent_find(polys.begin(), polys.end()), polys.end()) << "trip " << i;
    if (expected.Length() > 50) worst = std::max(worst, path.Length() / expected.Length());
  }
  RecordProperty("worst_length_ratio", std::to_string(worst));
}

TEST_F(CityNavMeshTest, StraightPathsHaveDetoursCornersExactly) {
  Rng().seed(7);
  std::vector<std::pair<Vector3, Vector3>> trips = {{{-495, 0, -500}, {500, 0, 495}}, {{0, 0, 0}, {0.5f, 0, 0.5f}}};
  for (int i = 0; i < 400; ++i) trips.push_back({RandomPointOnMesh(), RandomPointOnMesh()});
  std::vector<dtPolyRef> polys(NavMeshData::kMaxPathPolygons);
  for (size_t i = 0; i < trips.size(); ++i) {
    const auto& [from, to] = trips[i];
    dtPolyRef s = 0, t = 0;
    float start[3], end[3];
    Snap(from, to, s, t, start, end);
    ASSERT_TRUE(s && t) << "trip " << i;
    bool partial = false;
    const int n =
        mesh->FindCorridor(s, t, start, end, mesh->filter(), polys.data(), NavMeshData::kMaxPathPolygons, partial);
    ASSERT_GT(n, 0) << "trip " << i;
    ExpectDetoursCorners(*mesh, start, end, polys.data(), n, "trip " + std::to_string(i));
  }
  // A corridor whose polygons are not neighbours is not pulled through a gap: it goes as Detour takes it.
  dtPolyRef s = 0, t = 0;
  float start[3], end[3];
  Snap({-495, 0, -500}, {500, 0, 495}, s, t, start, end);
  const dtPolyRef apart[2] = {s, t};
  ExpectDetoursCorners(*mesh, start, end, apart, 2, "polygons apart");
  float out[3 * 8];
  EXPECT_EQ(mesh->StraightPath(start, end, apart, 0, out, 8), 0);
}

// A path query pulls its string through the portals its table route hands over: its corners must be Detour's
// over the same corridor, bit for bit (a portal read from the wrong side of an edge, a crossing out of step or a
// tile border's partly shared edge taken whole moves a corner).
TEST_F(CityNavMeshTest, PathQueriesPullThroughTheRoutesPortalsToDetoursCorners) {
  Rng().seed(23);
  std::vector<std::pair<Vector3, Vector3>> trips = {{{-495, 0, -500}, {500, 0, 495}}, {{500, 0, -495}, {-495, 0, 500}}};
  for (int i = 0; i < 600; ++i) trips.push_back({RandomPointOnMesh(), RandomPointOnMesh()});
  std::vector<dtPolyRef> polys(NavMeshData::kMaxPathPolygons);
  std::vector<float> corners(NavMeshData::kMaxCorners * 3);
  int borders = 0;
  for (size_t i = 0; i < trips.size(); ++i) {
    const auto& [from, to] = trips[i];
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, path)) << "trip " << i;
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    float start[3], end[3];
    const dtPolyRef s = mesh->Snap(a, start), t = mesh->Snap(b, end);
    bool partial = false;
    const int n =
        mesh->FindCorridor(s, t, start, end, mesh->filter(), polys.data(), NavMeshData::kMaxPathPolygons, partial);
    ASSERT_GT(n, 0) << "trip " << i;
    if (partial) mesh->detourQuery()->closestPointOnPoly(polys[static_cast<size_t>(n) - 1], b, end, nullptr);
    int c = 0;
    mesh->detourQuery()->findStraightPath(start, end, polys.data(), n, corners.data(), nullptr, nullptr, &c,
                                          NavMeshData::kMaxCorners);
    ASSERT_EQ(path.corners.size(), static_cast<size_t>(c)) << "trip " << i;
    for (int k = 0; k < c; ++k) {
      const Vector3& got = path.corners[static_cast<size_t>(k)];
      const float mine[3] = {got.x, got.y, got.z};
      EXPECT_EQ(std::memcmp(mine, &corners[static_cast<size_t>(k) * 3], sizeof mine), 0)
          << "trip " << i << ", corner " << k;
    }
    for (int k = 0; k + 1 < n; ++k)
      borders += mesh->detourMesh()->decodePolyIdTile(polys[static_cast<size_t>(k)]) !=
                 mesh->detourMesh()->decodePolyIdTile(polys[static_cast<size_t>(k) + 1]);
  }
  EXPECT_GT(borders, 0) << "no trip crossed a tile border";
}

// Snapping tries a small box first: it must land exactly where Detour's search over the large box lands, for
// points on the road, above and below it within and past climbing height, beside it and far off it.
TEST_F(CityNavMeshTest, SnapLandsWhereTheLargeSearchLands) {
  Rng().seed(11);
  const float e[3] = {NavMeshData::kSnapExtents.x, NavMeshData::kSnapExtents.y, NavMeshData::kSnapExtents.z};
  for (int i = 0; i < 300; ++i) {
    dtPolyRef r = 0;
    float p[3] = {0, 0, 0};
    ASSERT_TRUE(dtStatusSucceed(mesh->detourQuery()->findRandomPoint(&mesh->filter(), &Rand, &r, p)));
    for (const Vector3 d : {Vector3{0, 0, 0}, Vector3{0, 0.2f, 0}, Vector3{0, -0.3f, 0}, Vector3{0, 0.6f, 0},
                            Vector3{0, 1.4f, 0}, Vector3{0, -1.6f, 0}, Vector3{0.4f, 0.1f, -0.4f},
                            Vector3{3, 0, 0}, Vector3{0, 0, -8}, Vector3{0, 12, 0}, Vector3{30, 0, 30}}) {
      const float a[3] = {p[0] + d.x, p[1] + d.y, p[2] + d.z};
      dtPolyRef want = 0;
      float wantAt[3] = {0, 0, 0}, got[3] = {0, 0, 0};
      mesh->detourQuery()->findNearestPoly(a, e, &mesh->filter(), &want, wantAt);
      const dtPolyRef ref = mesh->Snap(a, got);
      ASSERT_EQ(ref, want) << "point " << i << " moved by " << d.x << ", " << d.y << ", " << d.z;
      if (want) {
        EXPECT_EQ(std::memcmp(got, wantAt, sizeof got), 0) << "point " << i;
      }
    }
  }
  const float nowhere[3] = {5000, 0, 5000};
  float at[3];
  EXPECT_EQ(mesh->Snap(nowhere, at), 0u);
}

// A search with a filter other than the mesh's own is Detour's, and keeps out what the filter keeps out.
TEST_F(CityNavMeshTest, AnotherFilterIsSearchedByDetour) {
  dtNavMeshQuery* q = mesh->detourQuery();
  const float e[3] = {NavMeshData::kSnapExtents.x, NavMeshData::kSnapExtents.y, NavMeshData::kSnapExtents.z};
  const float a[3] = {-495, 0, -500}, b[3] = {500, 0, 495};
  dtPolyRef s = 0, t = 0;
  float start[3], end[3];
  q->findNearestPoly(a, e, &mesh->filter(), &s, start);
  q->findNearestPoly(b, e, &mesh->filter(), &t, end);
  ASSERT_TRUE(s && t && s != t);
  std::vector<dtPolyRef> polys(NavMeshData::kMaxPathPolygons);
  bool partial = true;
  const int n =
      mesh->FindCorridor(s, t, start, end, mesh->filter(), polys.data(), NavMeshData::kMaxPathPolygons, partial);
  EXPECT_GT(n, 2);
  EXPECT_FALSE(partial);
  EXPECT_EQ(polys[static_cast<size_t>(n) - 1], t);

  dtQueryFilter closed;
  closed.setExcludeFlags(0xffff);  // every polygon is kept out, so no step leaves the start
  EXPECT_FALSE(mesh->routes()->Serves(closed));
  EXPECT_EQ(mesh->FindCorridor(s, t, start, end, closed, polys.data(), NavMeshData::kMaxPathPolygons, partial), 1);
  EXPECT_TRUE(partial);
  dtQueryFilter dear;
  dear.setAreaCost(0, 2.0f);
  EXPECT_FALSE(mesh->routes()->Serves(dear));
}

}  // namespace

namespace {

class StoredNavMeshTest : public testing_support::TempAssetsTest {};

TEST_F(StoredNavMeshTest, SceneLoadsItsStoredMeshAndBakesInsteadOfADamagedOne) {
  Layers::Define(kRoadLayer, "CityRoad");
  SceneObject& road = world.CreateObject("Road");
  road.SetLayer(kRoadLayer);
  road.transform().SetPosition({0, -0.1f, 0});
  road.AddComponent<BoxCollider>().size = {100, 0.2f, 10};
  NavMeshBuildSettings s;
  s.layers = LayerMask::Of(kRoadLayer);
  auto baked = NavMeshData::Bake(NavMeshSystem::CollectGeometry(world, s.layers), s);
  ASSERT_TRUE(baked);
  std::vector<uint8_t> bytes = baked->Serialize();
  const std::string file = assets.File(NavMeshSystem::StoredName(world.activeScene().name()));
  auto write = [&](const std::vector<uint8_t>& b) {
    testing_support::WriteFile(file, std::string(b.begin(), b.end()));
  };
  write(bytes);
  NavMeshSystem sys(world);
  ASSERT_TRUE(sys.mesh());
  EXPECT_FALSE(log.Contains("has no stored navigation mesh"));
  EXPECT_EQ(sys.mesh()->Serialize(), bytes);

  // A damaged file: an error naming it, then the scene is baked as if it had none.
  bytes.resize(bytes.size() / 2);
  write(bytes);
  world.sceneLoaded.Raise(world.activeScene());
  ASSERT_TRUE(sys.mesh());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a usable navigation mesh"));
  EXPECT_TRUE(log.Contains("has no stored navigation mesh"));
  EXPECT_TRUE(sys.mesh()->OnMesh({0, 0, 0}));
  Layers::ResetToDefaults();
}

// The stored mesh (and its route table) is read when the first agent comes alive, not at its first query in
// the middle of a drive; a scene with nothing stored bakes on first use as before.
TEST_F(StoredNavMeshTest, AnAgentComingAliveLoadsTheStoredMeshOnly) {
  Layers::Define(kRoadLayer, "CityRoad");
  SceneObject& road = world.CreateObject("Road");
  road.SetLayer(kRoadLayer);
  road.AddComponent<BoxCollider>().size = {100, 0.2f, 10};
  NavMeshSystem& sys = NavMeshSystem::Of(world);
  world.CreateObject("Walker").AddComponent<NavMeshAgent>();
  EXPECT_EQ(sys.version(), 0u);
  EXPECT_FALSE(log.Contains("has no stored navigation mesh"));

  NavMeshBuildSettings s;
  s.layers = LayerMask::Of(kRoadLayer);
  auto baked = NavMeshData::Bake(NavMeshSystem::CollectGeometry(world, s.layers), s);
  ASSERT_TRUE(baked);
  const std::vector<uint8_t> bytes = baked->Serialize();
  testing_support::WriteFile(assets.File(NavMeshSystem::StoredName(world.activeScene().name())),
                             std::string(bytes.begin(), bytes.end()));
  world.sceneLoaded.Raise(world.activeScene());
  world.CreateObject("Driver").AddComponent<NavMeshAgent>();
  EXPECT_EQ(sys.version(), 1u);
  ASSERT_TRUE(sys.mesh());
  EXPECT_EQ(sys.version(), 1u);  // the query used what the agent loaded
  EXPECT_EQ(sys.mesh()->Serialize(), bytes);
  Layers::ResetToDefaults();
}

}  // namespace
