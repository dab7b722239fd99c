// The damage part: impulse scaling, dents, wheels, repair, and the worker passes giving the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "DamageRig.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/MeshBuilder.h"

using engine::Vector3;
using veko_test::DamageRig;

namespace {

const Vector3 kFront{0, 0.5f, 1};  // a panel vertex

}  // namespace

// Length of the collision impulse -> how far the vertex at the contact moves (impulse / 7500, floored at 0.5,
// capped at 10, 0.1 m per unit).
TEST(Damage, ImpulseThresholdsScaleTheDent) {
  struct Case {
    float impulse;
    float moved;
  } cases[] = {{3749, 0}, {3750, 0.05f}, {15000, 0.2f}, {75000, 0.75f}, {200000, 0.75f}};
  for (const Case& c : cases) {
    DamageRig rig(false);
    rig.damage->maximumDamage = 5;  // let the cap on the impulse show
    rig.Hit(c.impulse, kFront);
    if (c.moved == 0) {
      EXPECT_TRUE(rig.damage->repaired) << c.impulse;
      EXPECT_FALSE(rig.damage->deformingNow) << c.impulse;
    }
    rig.t.Frames(1);
    const int i = rig.VertexAt(kFront);
    ASSERT_GE(i, 0);
    const float moved = (rig.Shown()[static_cast<size_t>(i)] - kFront).magnitude();
    EXPECT_NEAR(moved, c.impulse >= 75000 ? 1.0f : c.moved, 1e-4f) << c.impulse;
  }
}

TEST(Damage, DentFallsOffToTheRadiusAndStaysWithinTheLimit) {
  DamageRig rig(false);
  for (int k = 0; k < 20; ++k) rig.Hit(75000, kFront);
  rig.t.Frames(1);
  const auto& shown = rig.Shown();
  const auto& orig = rig.damage->originalMeshData[0].meshVerts;
  for (size_t i = 0; i < shown.size(); ++i) {
    const float d = (orig[i] - kFront).magnitude();
    const float offset = (shown[i] - orig[i]).magnitude();
    EXPECT_LE(offset, 0.75f + 1e-5f);
    if (d >= 0.75f - 1e-6f) {
      EXPECT_EQ(offset, 0) << i;
    }
  }
  const int at = rig.VertexAt(kFront);
  const Vector3 off = shown[static_cast<size_t>(at)] - kFront;
  EXPECT_NEAR(off.magnitude(), 0.75f, 1e-5f);
  // Pushed toward the car's origin.
  EXPECT_NEAR(Vector3::Dot(off.normalized(), (-kFront).normalized()), 1, 1e-4f);
}

// A body panel turned a quarter about y still dents toward the car, not along its own axes.
TEST(Damage, PushIsTakenIntoEachMeshsSpace) {
  DamageRig rig(false);
  rig.body->transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));  // panel now at x = +1
  rig.t.Frames(1);
  const Vector3 world = rig.body->transform().TransformPoint(kFront);
  rig.Hit(15000, world);
  rig.t.Frames(1);
  const int i = rig.VertexAt(kFront);
  const Vector3 moved = rig.body->transform().TransformPoint(rig.Shown()[static_cast<size_t>(i)]) - world;
  EXPECT_NEAR(Vector3::Dot(moved.normalized(), (-world).normalized()), 1, 1e-4f);
}

TEST(Damage, FiltersAndDisabledPartIgnoreHits) {
  DamageRig rig(false);
  auto& wall = rig.t.world.CreateObject("Wall");
  wall.SetLayer(3);
  rig.damage->damageFilter = engine::LayerMask::Everything();
  rig.damage->damageFilter.value &= ~engine::LayerMask::Of(3).value;
  engine::Collision c;
  c.impulse = {0, 0, 75000};
  c.contacts.push_back({});
  c.contacts[0].point = kFront;
  c.sceneObject.Reset(&wall);
  rig.damage->OnCollision(c);
  EXPECT_TRUE(rig.damage->repaired);
  rig.damage->SetEnabled(false);
  rig.Hit(75000, kFront);
  EXPECT_TRUE(rig.damage->repaired);
  EXPECT_FALSE(rig.damage->deformingNow);
}

// Wheels: moved by impulse / 30 at the contact, records paired with the wheel itself, detached past the limit.
TEST(Damage, WheelsMoveByTheirOwnRecordAndDetachPastTheLimit) {
  DamageRig rig;
  auto& all = rig.car->AllWheelColliders();
  ASSERT_EQ(all.size(), 4u);
  // The damage list in another order than the records: each wheel must still move its own record.
  std::swap(rig.damage->wheels[0], rig.damage->wheels[3]);
  VEKO_WheelCollider* front = all[0].get();
  auto& tyre = front->wheelModel->sceneObject().AddComponent<engine::MeshFilter>();
  tyre.SetSharedMesh(engine::MeshBuilder::BuiltIn("Cylinder"));
  const Vector3 contact = front->WheelCollider()->ClosestPointOnBounds(front->transform().position());
  rig.Hit(15000, contact);  // impulse 2 -> 2 / 30 at distance 0
  const Vector3 before = rig.damage->originalWheelData[0].wheelPosition;
  EXPECT_NEAR((rig.damage->damagedWheelData[0].wheelPosition - before).magnitude(), 2.0f / 30, 1e-4f);
  rig.t.Frames(1);
  EXPECT_NEAR((front->transform().localPosition() - before).magnitude(), 2.0f / 30, 1e-4f);
  EXPECT_TRUE(front->WheelCollider()->enabled());
  for (int k = 0; k < 4; ++k) rig.Hit(75000, contact);  // 4 * 10 / 30 > 0.75
  EXPECT_FALSE(front->WheelCollider()->enabled());
  // The dropped copy: its own body and a convex collider shaped like the tyre.
  engine::MeshCollider* dropped = nullptr;
  for (auto* c : rig.t.world.FindObjectsOfType<engine::MeshCollider>(true))
    if (c->sceneObject().name() == "Mesh Collider") dropped = c;
  ASSERT_NE(dropped, nullptr);
  EXPECT_TRUE(dropped->convex);
  ASSERT_TRUE(dropped->sharedMesh);
  EXPECT_EQ(dropped->sharedMesh->vertices.size(), tyre.sharedMesh()->vertices().size());
  EXPECT_NE(dropped->sceneObject().parent()->GetComponent<engine::RigidBody>(), nullptr);
}

TEST(Damage, RepairRestoresVerticesWheelsAndRecordedRotation) {
  DamageRig rig;
  VEKO_WheelCollider* wheel = rig.car->AllWheelColliders()[1].get();
  const engine::Quaternion toe = engine::Quaternion::Euler(0, 3, 0);
  wheel->transform().SetLocalRotation(toe);
  rig.damage->CheckWheelData();
  rig.Hit(75000, wheel->transform().position());
  rig.Hit(75000, kFront);
  wheel->Deflate();
  rig.t.Frames(1);
  ASSERT_GT(rig.MaxOffset(), 0.1f);
  wheel->transform().SetLocalRotation(engine::Quaternion::identity());
  rig.damage->repairNow = true;
  rig.t.Frames(1);
  EXPECT_TRUE(rig.damage->repaired);
  EXPECT_FALSE(rig.damage->repairNow);
  EXPECT_LT(rig.MaxOffset(), rig.damage->repairTolerance);
  EXPECT_LT(engine::Quaternion::Angle(wheel->transform().localRotation(), toe), 0.01f);
  for (const auto& w : rig.car->AllWheelColliders()) {
    EXPECT_TRUE(w->WheelCollider()->enabled());
    EXPECT_FALSE(w->deflated);
  }
}

TEST(Damage, RepairRequestOnAnUndamagedCarWaitsForTheNextHit) {
  DamageRig rig(false);
  rig.damage->repairNow = true;
  rig.t.Frames(2);
  EXPECT_TRUE(rig.damage->repairNow);
  rig.Hit(75000, kFront);
  EXPECT_FALSE(rig.damage->repairNow);
}

// The same hits and repair with worker passes give the same vertices as the main-loop passes.
TEST(Damage, WorkerPassesMatchTheMainLoop) {
  std::vector<Vector3> results[2];
  for (int threaded = 0; threaded < 2; ++threaded) {
    DamageRig rig;
    rig.Threads(threaded == 1);
    rig.Hit(40000, kFront);
    rig.Settle();
    rig.Hit(30000, {0.5f, 0.2f, 1});  // a second hit in a later frame
    rig.Settle();
    results[threaded] = rig.Shown();
    rig.damage->repairNow = true;
    rig.Settle();
    EXPECT_LT(rig.MaxOffset(), rig.damage->repairTolerance) << threaded;
    EXPECT_TRUE(rig.damage->repaired) << threaded;
    rig.Threads(false);
  }
  EXPECT_EQ(results[0], results[1]);
}

// A worker pass gives a mesh that already holds its record nothing new to show: it is left as it is, unless
// something changed it since the last give or a recalculation is now asked that the last give did not make.
// Either way the mesh ends as a give of the record would leave it.
TEST(Damage, WorkerPassesLeaveAMeshThatHoldsTheRecordAsAGiveWould) {
  using Mesh = engine::Mesh;
  struct Case {
    const char* what;
    bool normalsFirst;  // recalculateNormals for the first pass; the second always recalculates
    void (*tamper)(Mesh&);
    bool given;  // the second pass writes the mesh
  };
  const Case cases[] = {
      {"nothing changed", true, [](Mesh&) {}, false},
      {"normals set elsewhere", true, [](Mesh& m) { m.SetNormals(std::vector<Vector3>(m.vertices().size(), {0, 1, 0})); },
       true},
      {"bounds set elsewhere", true, [](Mesh& m) { m.SetBounds(engine::Bounds({5, 5, 5}, {1, 1, 1})); }, true},
      {"vertices moved elsewhere",
       true,
       [](Mesh& m) {
         auto v = m.vertices();
         v[3].z += 0.5f;
         m.SetVertices(std::move(v));
       },
       true},
      {"normals asked for the first time", false, [](Mesh&) {}, true},
  };
  for (const Case& c : cases) {
    DamageRig rig;
    rig.Threads(true);
    // Triangles over the panel's grid, so recalculated normals are not all zero.
    std::vector<int> tris;
    for (int j = 0; j + 1 < 11; ++j)
      for (int i = 0; i + 1 < 21; ++i) {
        const int a = j * 21 + i;
        tris.insert(tris.end(), {a, a + 21, a + 1, a + 1, a + 21, a + 22});
      }
    Mesh& mesh = *rig.body->mesh();
    ASSERT_TRUE(mesh.SetTriangles(tris));
    rig.damage->recalculateNormals = c.normalsFirst;
    rig.damage->recalculateBounds = true;
    rig.Hit(40000, kFront);
    rig.Settle();
    rig.damage->recalculateNormals = true;
    c.tamper(mesh);
    const uint64_t before = mesh.version();
    rig.Hit(40000, {0, 0, -40});  // far from the panel: the record stays as it is
    rig.Settle();
    EXPECT_EQ(mesh.version() != before, c.given) << c.what;
    Mesh expected;
    expected.SetVertices(rig.damage->damagedMeshData[0].meshVerts);
    ASSERT_TRUE(expected.SetTriangles(tris));
    expected.RecalculateNormals();
    expected.RecalculateBounds();
    EXPECT_EQ(mesh.vertices(), expected.vertices()) << c.what;
    EXPECT_EQ(mesh.normals(), expected.normals()) << c.what;
    EXPECT_EQ(mesh.bounds().center, expected.bounds().center) << c.what;
    EXPECT_EQ(mesh.bounds().extents, expected.bounds().extents) << c.what;
    rig.Threads(false);
  }
}

// A car destroyed while its pass waits on the pool: the pass ends without touching anything.
TEST(Damage, DestroyingTheCarCancelsItsPasses) {
  DamageRig rig;
  rig.Threads(true);
  rig.Hit(40000, kFront);
  rig.t.Frames(1);
  rig.t.world.Destroy(&rig.car->sceneObject());
  rig.t.Frames(5);
  rig.Threads(false);
  SUCCEED();
}

TEST(Damage, OctreeMissLogsAndGivesZero) {
  DamageRig rig(false);
  engine::LogCapture log;
  EXPECT_EQ(rig.damage->NearestVertexWithOctree(7, kFront), Vector3::zero());
  EXPECT_TRUE(log.Contains("Invalid Octree or mesh index."));
}

namespace {

// The dents as every mesh's octree built at the first hit and asked for each hit would make them: the vertex
// nearest the contact gates the mesh, then every vertex within the radius moves.
struct EagerDents {
  std::vector<engine::MeshFilter*> meshes;
  std::vector<std::unique_ptr<VEKO_Octree>> trees;
  std::vector<std::vector<Vector3>> dented, original;

  void Hit(const VEKO_Damage& d, engine::Transform& root, float impulse, Vector3 point) {
    if (trees.empty())
      for (engine::MeshFilter* f : meshes) {
        trees.push_back(std::make_unique<VEKO_Octree>(f->sharedMesh()->bounds()));
        for (const Vector3& v : f->sharedMesh()->vertices()) trees.back()->Insert(v);
      }
    Vector3 rootDir = root.InverseTransformPoint(point);
    rootDir = rootDir.magnitude() > 1e-5f ? rootDir.normalized() : Vector3::zero();
    const Vector3 worldDir = root.TransformDirection(rootDir);
    const float r = d.deformationRadius, r2 = r * r;
    const float push =
        std::min(impulse / VEKO_Damage::kImpulseScale, VEKO_Damage::kMaxImpulse) * (d.deformationMultiplier / 10);
    for (size_t i = 0; i < meshes.size(); ++i) {
      const Vector3 p = meshes[i]->transform().InverseTransformPoint(point);
      if ((trees[i]->FindNearestVertex(p) - p).sqrMagnitude() > r2) continue;
      const Vector3 dir = meshes[i]->transform().InverseTransformDirection(worldDir);
      for (size_t k = 0; k < dented[i].size(); ++k) {
        Vector3& v = dented[i][k];
        const float d2 = (p - v).sqrMagnitude();
        if (d2 > r2) continue;
        v = v - dir * ((1 - std::clamp(std::sqrt(d2) / r, 0.0f, 1.0f)) * push);
        const Vector3 offset = v - original[i][k];
        if (offset.magnitude() > d.maximumDamage) v = original[i][k] + offset.normalized() * d.maximumDamage;
      }
    }
  }
};

}  // namespace

// Meshes out of a contact's reach skip the tree; the dents must be those of trees built for every mesh at the
// first hit, also for a mesh whose bounds no longer hold its vertices and hits landing after earlier dents.
TEST(Damage, DentsMatchTreesBuiltForEveryMeshAtTheFirstHit) {
  DamageRig rig(false);
  auto addMesh = [&](const char* name, Vector3 at, std::shared_ptr<engine::Mesh> mesh) {
    auto& o = rig.car->sceneObject().CreateChild(name);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    o.AddComponent<engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  };
  addMesh("Rear", {0, 0, -3}, veko_test::PanelMesh(0));
  addMesh("Roof", {0, 4, 0}, veko_test::PanelMesh(0, 7, 5));
  auto stale = veko_test::PanelMesh(0.5f);
  stale->SetBounds(engine::Bounds({0, 3, 0}, {0.2f, 0.2f, 0.2f}));  // away from its vertices and its origin
  addMesh("Stale", {2, 0, 0}, stale);
  // Enough vertices for the tree to split, with bounds over its left half only: the right half is dropped.
  auto big = veko_test::PanelMesh(0, 80, 70);
  big->SetBounds(engine::Bounds({-0.5f, 0.5f, 0}, {1, 1, 0.1f}));
  addMesh("Big", {0, -3, 0}, big);
  rig.damage->initialized = false;
  rig.damage->Initialize();
  ASSERT_EQ(rig.damage->meshFilters.size(), 5u);

  EagerDents eager;
  for (const auto& f : rig.damage->meshFilters) {
    eager.meshes.push_back(f.get());
    eager.dented.push_back(f->sharedMesh()->vertices());
    eager.original.push_back(f->sharedMesh()->vertices());
  }
  const struct {
    float impulse;
    Vector3 point;
  } hits[] = {
      {40000, kFront},           {30000, {0.5f, 0.2f, 1}},    {75000, {0, 0.4f, -3.1f}}, {20000, {0.3f, 4.2f, 0.1f}},
      {60000, {2, 0, 0}},        {50000, {0.6f, 0.5f, 1.2f}}, {45000, {0, 2, 0}},        {50000, {0.95f, -2.5f, 0}},
      {40000, {-0.6f, -2.5f, 0}}};
  for (const auto& h : hits) {
    rig.Hit(h.impulse, h.point);
    eager.Hit(*rig.damage, rig.car->transform(), h.impulse, h.point);
    rig.t.Frames(1);
  }
  for (size_t i = 0; i < eager.meshes.size(); ++i) {
    EXPECT_EQ(rig.damage->damagedMeshData[i].meshVerts, eager.dented[i]) << eager.meshes[i]->sceneObject().name();
    EXPECT_EQ(eager.meshes[i]->sharedMesh()->vertices(), eager.dented[i]) << eager.meshes[i]->sceneObject().name();
  }
  // Every mesh took a dent, so the hits cover each gate's both sides.
  for (size_t i = 0; i < eager.meshes.size(); ++i) EXPECT_NE(eager.dented[i], eager.original[i]) << i;
}
