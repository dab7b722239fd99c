// The step visits only colliders that changed: every kind of change made after a long quiet spell must
// still reach the physics world by the next step.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/core/Assets.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

namespace {

constexpr float kWall = 29.5f;  // distance to the wall behind everything

class ColliderSyncTest : public WorldTest {
 public:
  ColliderSyncTest() {
    SceneObject& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, 30});
    wall.AddComponent<BoxCollider>().size = {20, 20, 1};
  }
  // Distance along the ray from (0, 1, 0) down +z to the first solid collider, and what it hit.
  float Ray(std::string* name = nullptr, RigidBody** body = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), Physics::Q::Ignore)) return -1;
    if (name) *name = hit.collider ? hit.collider->sceneObject().name() : "";
    if (body) *body = hit.rigidbody();
    return hit.distance;
  }
  SceneObject& Probe(const char* name, Vector3 position, SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->CreateChild(name) : world.CreateObject(name);
    o.transform().SetPosition(position);
    return o;
  }
};

struct Change {
  const char* what;
  // Builds what the change works on, before the quiet steps.
  std::function<void(ColliderSyncTest&, World&)> build;
  // The change itself, after them.
  std::function<void(World&)> change;
  float distance;  // expected by the ray after one more step
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

SceneObject& Named(World& w, const char* name) { return *w.Find(name); }

std::vector<Change> Changes() {
  auto box = [](ColliderSyncTest& t, World&) { t.Probe("Box", {0, 1, 5}).AddComponent<BoxCollider>(); };
  auto sphere = [](ColliderSyncTest& t, World&) { t.Probe("Ball", {0, 1, 5}).AddComponent<SphereCollider>(); };
  auto capsule = [](ColliderSyncTest& t, World&) { t.Probe("Pill", {0, 1, 5}).AddComponent<CapsuleCollider>(); };
  auto nested = [](ColliderSyncTest& t, World& w) {
    SceneObject& parent = t.Probe("Parent", {0, 1, 5});
    t.Probe("Child", {0, 1, 5}, &parent).AddComponent<BoxCollider>();
    t.Probe("Elsewhere", {0, 1, 8});
    (void)w;
  };
  auto Box = [](World& w) -> BoxCollider& { return *Named(w, "Box").GetComponent<BoxCollider>(); };
  auto Ball = [](World& w) -> SphereCollider& { return *Named(w, "Ball").GetComponent<SphereCollider>(); };
  auto Pill = [](World& w) -> CapsuleCollider& { return *Named(w, "Pill").GetComponent<CapsuleCollider>(); };
  return {
      {"box size", box, [=](World& w) { Box(w).size = {1, 1, 4}; }, 3.0f},
      {"box centre alone", box, [=](World& w) { Box(w).center = {0, 0, 2}; }, 6.5f},
      {"box made a trigger", box, [=](World& w) { Box(w).isTrigger = true; }, kWall},
      {"box read from data", box,
       [=](World& w) {
         Json fields = {{"size", {1, 1, 4}}, {"center", {0, 0, -1}}};
         SerialContext ctx;
         FieldVisitor read(FieldVisitor::Mode::Read, fields, ctx);
         Box(w).VisitFields(read);
       },
       2.0f},
      {"sphere radius", sphere, [=](World& w) { Ball(w).radius = 2; }, 3.0f},
      {"sphere centre alone", sphere, [=](World& w) { Ball(w).center = {0, 0, -2}; }, 2.5f},
      {"capsule radius", capsule, [=](World& w) { Pill(w).radius = 1; }, 4.0f},
      {"capsule turned along the ray", capsule, [=](World& w) { Pill(w).direction = 2; }, 4.0f},
      {"capsule height along the ray", capsule,
       [=](World& w) {
         Pill(w).direction = 2;
         Pill(w).height = 6;
       },
       2.0f},
      {"moved", box, [=](World& w) { Named(w, "Box").transform().SetPosition({0, 1, 10}); }, 9.5f},
      {"scaled", box, [=](World& w) { Named(w, "Box").transform().SetLocalScale({1, 1, 4}); }, 3.0f},
      {"parent moved", nested, [](World& w) { Named(w, "Parent").transform().SetPosition({0, 1, 8}); }, 7.5f},
      {"parent scaled", nested, [](World& w) { Named(w, "Parent").transform().SetLocalScale({1, 1, 4}); }, 3.0f},
      {"reparented, pose kept by the new parent", nested,
       [](World& w) { Named(w, "Parent/Child").SetParent(&Named(w, "Elsewhere"), false); }, 7.5f},
      {"component disabled", box, [=](World& w) { Box(w).SetEnabled(false); }, kWall},
      {"object deactivated", box, [](World& w) { Named(w, "Box").SetActive(false); }, kWall},
      {"disabled, then enabled after quiet steps",
       [=](ColliderSyncTest& t, World& w) {
         box(t, w);
         Box(w).SetEnabled(false);
       },
       [=](World& w) { Box(w).SetEnabled(true); }, 4.5f},
      {"template instantiated",
       [](ColliderSyncTest&, World&) {},
       [](World& w) {
         ObjectTemplate t;
         t.root = Json::parse(R"({"name": "Made", "position": [0, 1, 6],
                                  "components": [{"type": "BoxCollider", "size": [1, 1, 2]}]})");
         w.Instantiate(t);
       },
       5.0f},
      // Two colliders on one object: taking one away leaves the other hearing the object's moves.
      {"moved after a second collider on it was removed",
       [=](ColliderSyncTest& t, World& w) {
         box(t, w);
         Named(w, "Box").AddComponent<SphereCollider>().radius = 0.25f;
       },
       [](World& w) {
         SceneObject& o = Named(w, "Box");
         o.GetComponent<SphereCollider>()->SetEnabled(false);
         o.transform().SetPosition({0, 1, 12});
       },
       11.5f},
  };
}

class ChangeAfterQuietSteps : public ColliderSyncTest, public testing::WithParamInterface<Change> {};

TEST_P(ChangeAfterQuietSteps, IsSeenByTheNextStep) {
  const Change& c = GetParam();
  c.build(*this, world);
  Frames(50);
  c.change(world);
  Frames(1);
  EXPECT_NEAR(Ray(), c.distance, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Colliders, ChangeAfterQuietSteps, testing::ValuesIn(Changes()),
                         [](const testing::TestParamInfo<Change>& info) {
                           std::string name;
                           for (char ch : std::string(info.param.what)) name += std::isalnum(ch) ? ch : '_';
                           return name;
                         });

TEST_F(ColliderSyncTest, AColliderReparentedUnderABodyRidesWithIt) {
  Probe("Box", {0, 1, 5}).AddComponent<BoxCollider>();
  SceneObject& car = Probe("Car", {0, 1, 20});
  car.AddComponent<BoxCollider>();
  auto& rb = car.AddComponent<RigidBody>();
  rb.isKinematic = true;
  Frames(50);
  world.Find("Box")->SetParent(&car, true);
  Frames(1);
  RigidBody* hitBody = nullptr;
  EXPECT_NEAR(Ray(nullptr, &hitBody), 4.5f, 2e-3f);
  EXPECT_EQ(hitBody, &rb);
  car.transform().SetPosition({0, 1, 25});
  Frames(1);
  EXPECT_NEAR(Ray(), 9.5f, 2e-3f);
}

TEST_F(ColliderSyncTest, AColliderCentreWrittenOnABodyMovesItsShape) {
  SceneObject& car = Probe("Car", {0, 1, 5});
  auto& box = car.AddComponent<BoxCollider>();
  car.AddComponent<RigidBody>().isKinematic = true;
  Frames(50);
  box.center = {0, 0, 3};
  Frames(1);
  EXPECT_NEAR(Ray(), 7.5f, 2e-3f);
}

// A body written back at every step moves its colliders' transforms; each later move of one of them (or
// of an object between it and the body) must still reach the next step. A panel right under the body takes
// the write's stamp unread, so a move of its own must still be reported.
TEST_F(ColliderSyncTest, ALocalMoveUnderABodyWrittenEveryStepIsSeen) {
  struct Case {
    const char* holder;  // the object with the box
    const char* moved;
  };
  const Case cases[] = {
      {"Car/Mount/Panel", "Car/Mount/Panel"}, {"Car/Mount/Panel", "Car/Mount"}, {"Car/Lid", "Car/Lid"}};
  // A trigger beside the box rides on the body: their transform is settled after the riders.
  for (bool trigger : {false, true})
    for (const Case& c : cases) {
      SceneObject& car = Probe("Car", {0, 1, 5});
      SceneObject& mount = Probe("Mount", {0, 1, 5}, &car);
      Probe("Panel", {0, 1, 5}, &mount);
      Probe("Lid", {0, 1, 5}, &car);
      SceneObject& holder = *world.Find(c.holder);
      holder.AddComponent<BoxCollider>();
      if (trigger) holder.AddComponent<SphereCollider>().isTrigger = true;
      auto& rb = car.AddComponent<RigidBody>();
      rb.useGravity = false;
      rb.angularDrag = 0;
      rb.SetAngularVelocity({0, 0, 1});  // spins about the ray: written back every step, the face stays put
      Frames(50);
      ASSERT_NEAR(Ray(), 4.5f, 2e-3f) << c.moved << " trigger " << trigger;
      world.Find(c.moved)->transform().SetLocalPosition({0, 0, 3});
      Frames(1);
      EXPECT_NEAR(Ray(), 7.5f, 2e-3f) << c.moved << " trigger " << trigger;
      // And again after quiet steps: the report it gave must have left it listening.
      Frames(20);
      world.Find(c.moved)->transform().SetLocalPosition({0, 0, 5});
      Frames(1);
      EXPECT_NEAR(Ray(), 9.5f, 2e-3f) << c.moved << " trigger " << trigger << ", moved again";
      world.DestroyImmediate(&car);
    }
}

// A panel right under a body that is written every step takes the write's stamp unread; what the body goes
// through from outside must still reach the panel's shape, a rebuild of the body in between too.
TEST_F(ColliderSyncTest, APanelUnderAWrittenBodyFollowsTheBodyChangedFromOutside) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& car)> change;
    float distance;
  };
  const Case cases[] = {
      {"teleported", [](SceneObject& car) { car.transform().SetPosition({0, 1, 7}); }, 6.5f},
      {"scaled", [](SceneObject& car) { car.transform().SetLocalScale({3, 3, 3}); }, 3.5f},
      {"scaled, then given another collider",
       [](SceneObject& car) {
         car.transform().SetLocalScale({3, 3, 3});
         auto& extra = car.AddComponent<SphereCollider>();  // rebuilds the body before the step
         extra.center = {0, 3, 0};
         extra.radius = 0.1f;
       },
       3.5f},
  };
  for (const Case& c : cases) {
    SceneObject& car = Probe("Car", {0, 1, 5});
    Probe("Panel", {0, 1, 5}, &car).AddComponent<BoxCollider>();
    auto& rb = car.AddComponent<RigidBody>();
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.SetAngularVelocity({0, 0, 1});  // spins about the ray: written back every step, the face stays put
    Frames(50);
    ASSERT_NEAR(Ray(), 4.5f, 2e-3f) << c.what;
    c.change(car);
    Frames(1);
    EXPECT_NEAR(Ray(), c.distance, 2e-3f) << c.what;
    world.DestroyImmediate(&car);
  }
}

// Taken from right under the body to under a mount, the panel hears the mount's moves again.
TEST_F(ColliderSyncTest, APanelReparentedUnderAMountOfTheBodyHearsTheMount) {
  SceneObject& car = Probe("Car", {0, 1, 5});
  SceneObject& mount = Probe("Mount", {0, 1, 5}, &car);
  SceneObject& panel = Probe("Panel", {0, 1, 5}, &car);
  panel.AddComponent<BoxCollider>();
  auto& rb = car.AddComponent<RigidBody>();
  rb.useGravity = false;
  rb.angularDrag = 0;
  rb.SetAngularVelocity({0, 0, 1});  // spins about the ray: written back every step, the face stays put
  Frames(50);
  ASSERT_NEAR(Ray(), 4.5f, 2e-3f);
  panel.SetParent(&mount, true);
  Frames(5);
  ASSERT_NEAR(Ray(), 4.5f, 2e-3f);
  mount.transform().SetLocalPosition({0, 0, 3});
  Frames(1);
  EXPECT_NEAR(Ray(), 7.5f, 2e-3f);
}

TEST_F(ColliderSyncTest, AMeshEditedInPlaceIsRebuilt) {
  auto mesh = std::make_shared<PhysicsMesh>();
  for (int i = 0; i < 8; ++i) mesh->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  SceneObject& o = Probe("Crate", {0, 1, 5});
  auto& collider = o.AddComponent<MeshCollider>();
  collider.convex = true;
  collider.sharedMesh = mesh;
  Frames(50);
  const float margin = 0.05f;  // a hull keeps Bullet's rounded margin outside it
  ASSERT_NEAR(Ray(), 4.5f, margin);
  for (Vector3& v : mesh->vertices) v.z -= 3;
  mesh->MarkChanged();
  Frames(1);
  EXPECT_NEAR(Ray(), 1.5f, margin);
}

}  // namespace
