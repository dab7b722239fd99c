// The cached ground ray of the wheels must give the very hit of the plain ray: the same nearest collider,
// the same choice between surfaces at the same distance, the same filter, while static colliders are moved,
// added, removed, switched off or change layer or trigger state under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../PhysicsTestUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

namespace {

constexpr int kIgnoredLayer = 9;

std::string Describe(bool got, const RaycastHit& h) {
  if (!got) return "miss";
  return (h.collider ? h.collider->sceneObject().name() : std::string("?")) + " at " + std::to_string(h.distance);
}

}  // namespace

class GroundRayCacheTest : public WorldTest {
 protected:
  // One ray kept from step to step, as a wheel keeps its own.
  struct Probe {
    Transform* from;
    Vector3 local;  // start, in `from`'s space
    float length;
    PhysicsWorld::QueryFilter filter;
    RayCache cache;
  };

  SceneObject& Static(const char* name, Vector3 pos, Vector3 size, Vector3 euler = Vector3::zero()) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPositionAndRotation(pos, Quaternion::Euler(euler.x, euler.y, euler.z));
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  // Ground with tiles lying flush on it (ties at the same distance everywhere), a curb, a ramp, a bumpy
  // mesh, a trigger, a wall on a layer the cars do not touch and a loose box that falls asleep.
  void BuildScene() {
    Ground(world);
    for (int i = 0; i < 8; ++i)
      tiles.push_back(&Static(("Tile" + std::to_string(i)).c_str(), {(i % 2) * 3.0f - 1.5f, -0.25f, 4.0f + i * 5.0f},
                              {6, 0.5f, 7}));
    Static("Curb", {2.2f, 0.07f, 20}, {0.3f, 0.15f, 40});
    Static("Ramp", {-1, -0.2f, 30}, {4, 1, 6}, {-6, 0, 0});
    SceneObject& bumps = world.CreateObject("Bumps");
    bumps.transform().SetPosition({0, 0, 50});
    std::vector<Vector3> v;
    std::vector<int> tri;
    for (int z = 0; z <= 6; ++z)
      for (int x = 0; x <= 3; ++x) v.push_back({x * 2.0f - 3, (x + z) % 2 ? 0.08f : -0.02f, z * 2.0f});
    for (int z = 0; z < 6; ++z)
      for (int x = 0; x < 3; ++x) {
        int a = z * 4 + x;
        tri.insert(tri.end(), {a, a + 4, a + 1, a + 1, a + 4, a + 5});
      }
    bumps.AddComponent<MeshCollider>().SetMesh(v, tri);
    Static("Gate", {0, 0.5f, 12}, {8, 1, 0.5f}).GetComponent<BoxCollider>()->isTrigger = true;
    Static("Ghost", {1, 0.1f, 16}, {3, 0.4f, 1}).SetLayer(kIgnoredLayer);
    PhysicsWorld::Of(*tiles[0]->GetComponent<BoxCollider>()).IgnoreLayerCollision(0, kIgnoredLayer);
    Box(world, "Loose", {-2.5f, 0.3f, 24}, {0.6f, 0.6f, 0.6f}, 5);
  }

  void AddProbes(TestCar& car) {
    for (WheelCollider* w : car.wheels) {
      Probe p{&w->transform(), w->center, w->suspensionDistance + w->radius, {}, {}};
      p.filter.hitTriggers = false;
      p.filter.ignore = car.body;
      p.filter.layer = 0;
      probes.push_back(std::move(p));
    }
    // Longer rays across the car's footprint with other filters: triggers seen, nothing ignored.
    for (int i = 0; i < 9; ++i) {
      Probe p{&car.root->transform(), {(i % 3 - 1) * 1.2f, 1.5f, (i / 3 - 1) * 2.0f}, 3, {}, {}};
      p.filter.hitTriggers = i % 2 == 0;
      p.filter.ignore = i % 3 == 0 ? nullptr : car.body;
      probes.push_back(std::move(p));
    }
  }

  // Casts every probe both ways and compares the hits field by field.
  void Compare(int step) {
    PhysicsWorld& pw = PhysicsWorld::Of(*tiles[0]->GetComponent<BoxCollider>());
    for (size_t i = 0; i < probes.size(); ++i) {
      Probe& p = probes[i];
      Vector3 origin = p.from->TransformPoint(p.local), dir = -p.from->up();
      RaycastHit plain, cached;
      bool a = pw.Raycast(origin, dir, p.length, p.filter, &plain);
      bool b = pw.Raycast(origin, dir, p.length, p.filter, p.cache, &cached);
      SCOPED_TRACE("step " + std::to_string(step) + " probe " + std::to_string(i) + ": plain " + Describe(a, plain) +
                   ", cached " + Describe(b, cached));
      ASSERT_EQ(a, b);
      if (!a) continue;
      ++hits;
      ASSERT_EQ(plain.collider.get(), cached.collider.get());
      ASSERT_EQ(plain.distance, cached.distance);
      ASSERT_TRUE(plain.point == cached.point);
      ASSERT_TRUE(plain.normal == cached.normal);
      ASSERT_EQ(plain.triangleIndex, cached.triangleIndex);
      if (plain.collider && plain.collider->sceneObject().name().rfind("Tile", 0) == 0) ++tileHits;
    }
  }

  std::vector<SceneObject*> tiles;
  std::vector<Probe> probes;
  int hits = 0, tileHits = 0;
};

TEST_F(GroundRayCacheTest, GivesThePlainRaysHitWhileCarsDriveAndStaticCollidersChange) {
  BuildScene();
  TestCar first(world, {-1.2f, 0.05f, 0}), second(world, {1.3f, 0.05f, -6});
  AddProbes(first);
  AddProbes(second);
  SceneObject* added = nullptr;
  for (int step = 0; step < 600; ++step) {
    float t = step * 0.02f;
    first.Drive(0.6f, 0, 0, 6 * std::sin(t * 0.7f));
    second.Drive(step < 300 ? 0.8f : 0, 0, step < 300 ? 0 : 800, -4 * std::sin(t * 0.5f));
    switch (step) {
      case 60:  // a tile slides under the first car
        tiles[1]->transform().SetPosition(tiles[1]->transform().position() + Vector3{0.4f, 0, 0.7f});
        break;
      case 90: added = &Static("Plate", first.position() + Vector3{0, -0.2f, 3}, {5, 0.5f, 5}); break;
      case 140:
        world.DestroyImmediate(tiles[3]);
        tiles[3] = nullptr;
        break;
      case 180: tiles[4]->GetComponent<BoxCollider>()->SetEnabled(false); break;
      case 200:  // under a resting ray, without any physics event of its own
        tiles[5]->SetLayer(kIgnoredLayer);
        break;
      case 240:
        tiles[4]->GetComponent<BoxCollider>()->SetEnabled(true);
        tiles[6]->GetComponent<BoxCollider>()->isTrigger = true;
        break;
      case 300:
        added->transform().SetPositionAndRotation(second.position() + Vector3{0, -0.22f, 2},
                                                  Quaternion::Euler(0, 30, 0));
        break;
      case 420:
        tiles[5]->SetLayer(0);
        added->GetComponent<BoxCollider>()->size = {6, 0.6f, 6};
        break;
      default: break;
    }
    Frames(1);
    Compare(step);
    if (HasFatalFailure()) return;
  }
  // The run reached the ground, and the flush tiles, often enough to mean something.
  EXPECT_GT(hits, 6000);
  EXPECT_GT(tileHits, 500);
}

// Many tiles flush with one another: every ray meets several at the same distance and the plain ray takes
// the first its broadphase walk reaches, an order the walk's tree reshuffles from step to step.
TEST_F(GroundRayCacheTest, PicksTheSameOfSeveralSurfacesAtOneDistance) {
  Ground(world);
  for (int i = 0; i < 40; ++i)
    tiles.push_back(
        &Static(("Tile" + std::to_string(i)).c_str(), {(i % 8) * 1.5f - 5, -0.5f, (i / 8) * 1.5f - 3}, {3, 1, 3}));
  TestCar car(world, {0, 0.05f, 0});
  AddProbes(car);
  for (int i = 0; i < 30; ++i) {
    Probe p{&tiles[0]->transform(), {i * 0.37f, 3, (i % 5) * 1.1f}, 4, {}, {}};
    probes.push_back(std::move(p));
  }
  for (int step = 0; step < 200; ++step) {
    car.Drive(0.3f, 0, 0, 10);
    if (step == 100) tiles[17]->transform().SetPosition(tiles[17]->transform().position() + Vector3{0.01f, 0, 0});
    Frames(1);
    Compare(step);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(tileHits, 4000);
}
