// bench_physics: one fixed physics step of 1, 10 and 100 four-wheel rigs on flat ground and on a 1 km² triangle
// mesh, against the same number of Bullet ray-cast vehicles stepped in a plain Bullet world in the same run.
// Only the mesh ground is like for like: on the flat box our wheel rays take an exact ray-box test while
// Bullet's vehicle rays take its general convex cast, so that ratio mostly measures the ray test.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kSpacing = 25.0f;
constexpr float kSteer = 20.0f;    // degrees: the rigs drive small circles and stay in their cell
constexpr float kTorque = 150.0f;  // N·m per driven wheel

// A 1 km² block of 5 m cells with gentle bumps, as one triangle mesh.
void CityBlock(std::vector<engine::Vector3>& verts, std::vector<int>& tris) {
  // 200 cells of 5 m make 1000 m, so with half = 500 the vertices run from -500 to 500 on both
  // axes.
  const int cells = 200;
  const float cell = 5.0f, half = cells * cell * 0.5f;
  // Each side has one more vertex than cells, hence the <=: 201 x 201 = 40401 vertices for 80000
  // triangles.
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      verts.push_back({x * cell - half, 0.05f * std::sin(x * 0.7f) * std::cos(z * 0.9f), z * cell - half});
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Rows are cells + 1 = 201 vertices long, so i + cells + 1 is the vertex one row further in
      // z: cell x = 0, z = 1 has corners 201, 202, 402 and 403. Both triangles are wound so that
      // their normals point to +y by the right-hand rule; swapping two indices would turn a face
      // over.
      int i = z * (cells + 1) + x;
      tris.insert(tris.end(), {i, i + cells + 1, i + 1, i + 1, i + cells + 1, i + cells + 2});
    }
}

// Fills the smallest square grid that holds n rigs, row by row; both benchmarks use it, so their
// vehicles start in the same places. For n = 10, side is 4 and i = 9 falls in column 1, row 2: x =
// (1 - 2) * 25 = -25, z = 0.
engine::Vector3 Spot(int i, int n) {
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  return {(i % side - side * 0.5f) * kSpacing, 0.05f, (i / side - side * 0.5f) * kSpacing};
}

// ---- ours ----
void BM_OurRigs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool mesh = state.range(1) != 0;
  engine::World world;
  auto& ground = world.CreateObject("Ground");
  if (mesh) {
    std::vector<engine::Vector3> v;
    std::vector<int> t;
    CityBlock(v, t);
    ground.AddComponent<engine::MeshCollider>().SetMesh(v, t);
  } else {
    // Lowering a 1 m thick box by half its height puts its top at y = 0, the level the mesh bumps
    // around.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {2000, 1, 2000};
  }
  for (int i = 0; i < n; ++i) {
    auto& root = world.CreateObject("Rig");
    root.transform().SetPosition(Spot(i, n));
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.center = {0, 0.8f, 0};
    box.size = {1.8f, 0.7f, 4.4f};
    auto& rb = root.AddComponent<engine::RigidBody>();
    rb.mass = 1350;
    rb.SetCenterOfMass({0, 0.5f, 0.15f});
    // The order matters: entries 0 and 1 are the front pair, which steers, and 2 and 3 the rear
    // pair, which drives.
    const engine::Vector3 spots[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    for (int w = 0; w < 4; ++w) {
      auto& o = root.CreateChild("Wheel");
      o.transform().SetLocalPosition(spots[w]);
      auto& wc = o.AddComponent<engine::WheelCollider>();
      wc.radius = 0.34f;
      wc.suspensionDistance = 0.3f;
      wc.center = {0, 0.49f, 0};
      wc.ConfigureVehicleSubsteps(5, 1, 1);  // one solve per step, as the ray-cast vehicle does
      wc.motorTorque = w >= 2 ? kTorque : 0;
      wc.steerAngle = w < 2 ? kSteer : 0;
    }
  }
  auto& physics = world.GetOrAddSystem<engine::PhysicsWorld>();
  for (int i = 0; i < 150; ++i) physics.FixedStep(kDt);  // settle and get rolling
  for (auto _ : state) physics.FixedStep(kDt);
  // One item is one rig advanced by one step, so the item rate can be compared across rig counts.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OurRigs)->ArgsProduct({{1, 10, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);

// ---- baseline: Bullet's own ray-cast vehicle ----
struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the four members above, so they must be declared before it:
  // members are built in order and destroyed in reverse.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // Bullet reads the triangles through pointers into verts and tris instead of copying them, so
  // neither vector may be resized once this is built.
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<engine::Vector3> verts;
  std::vector<int> tris;
  btDefaultVehicleRaycaster raycaster{&world};
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  btRaycastVehicle::btVehicleTuning tuning;

  // Vehicles and bodies are declared after the world and so are destroyed before it. Detaching
  // them here keeps the world from holding dangling pointers when its own destructor runs.
  ~BulletScene() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  // A mass of 0 makes a static body in Bullet, which needs no inertia; that is how the ground is
  // added. The scene owns the body, and the returned pointer stays valid when the vector grows
  // because only the unique_ptr moves.
  btRigidBody* AddBody(float mass, btCollisionShape* shape, const btTransform& t) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    // Placed before it joins the world, since adding it computes its broadphase bounds from the
    // current transform.
    body->setWorldTransform(t);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }
};

void BM_BulletRaycastVehicles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool mesh = state.range(1) != 0;
  BulletScene s;
  s.world.setGravity(btVector3(0, -9.81f, 0));
  if (mesh) {
    CityBlock(s.verts, s.tris);
    s.meshData = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(s.tris.size() / 3), s.tris.data(),
                                                              3 * sizeof(int), static_cast<int>(s.verts.size()),
                                                              &s.verts[0].x, sizeof(engine::Vector3));
    s.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true));
    s.AddBody(0, s.shapes.back().get(), btTransform::getIdentity());
  } else {
    // Bullet takes half extents, so this is the same 2000 x 1 x 2000 box as on our side; the
    // chassis box below is halved likewise.
    s.shapes.push_back(std::make_unique<btBoxShape>(btVector3(1000, 0.5f, 1000)));
    s.AddBody(0, s.shapes.back().get(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  }
  s.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.2f)));
  btCollisionShape* box = s.shapes.back().get();
  auto compound = std::make_unique<btCompoundShape>();
  // A Bullet body's origin is its centre of mass, so positions are shifted by our (0, 0.5, 0.15):
  // the box centre (0, 0.8, 0) becomes (0, 0.3, -0.15). The wheel spots below follow suit: 0.49 -
  // 0.5 = -0.01 in y, 1.35 - 0.15 = 1.2 in z.
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, -0.15f)), box);
  // Taken before the move, which leaves compound null.
  btCollisionShape* chassisShape = compound.get();
  s.shapes.push_back(std::move(compound));
  s.tuning.m_suspensionStiffness = 35000.0f / 337.0f;  // per unit of chassis mass share
  s.tuning.m_suspensionDamping = 2.3f;
  s.tuning.m_suspensionCompression = 4.4f;
  s.tuning.m_frictionSlip = 1.0f;
  s.tuning.m_maxSuspensionTravelCm = 30;
  for (int i = 0; i < n; ++i) {
    engine::Vector3 p = Spot(i, n);
    btRigidBody* chassis =
        s.AddBody(1350, chassisShape, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.5f, p.z)));
    // Bullet would otherwise put a slow chassis to sleep and the step would stop measuring it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    auto v = std::make_unique<btRaycastVehicle>(s.tuning, chassis, &s.raycaster);
    v->setCoordinateSystem(0, 1, 2);
    const btVector3 spots[4] = {
        {-0.8f, -0.01f, 1.2f}, {0.8f, -0.01f, 1.2f}, {-0.8f, -0.01f, -1.5f}, {0.8f, -0.01f, -1.5f}};
    for (int w = 0; w < 4; ++w)
      v->addWheel(spots[w], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.34f, s.tuning, w < 2);
    // Bullet wants a force at the tyre and an angle in radians: 150 N·m over a 0.34 m radius is
    // about 441 N, and 20 degrees is about 0.349.
    for (int w = 0; w < 4; ++w) {
      if (w >= 2) v->applyEngineForce(kTorque / 0.34f, w);
      else
        v->setSteeringValue(kSteer * 3.14159265f / 180.0f, w);
    }
    // As an action, the vehicle is updated inside stepSimulation; without this its wheels would
    // apply no forces.
    s.world.addAction(v.get());
    s.vehicles.push_back(std::move(v));
  }
  // With 0 as the substep limit Bullet takes exactly one step of the given length, matching one
  // FixedStep on our side.
  for (int i = 0; i < 150; ++i) s.world.stepSimulation(kDt, 0, kDt);
  for (auto _ : state) s.world.stepSimulation(kDt, 0, kDt);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BulletRaycastVehicles)->ArgsProduct({{1, 10, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (int n : {1, 10, 100})
    for (int m : {0, 1}) {
      // Must match the names the library builds from the arguments: n = 10, m = 1 gives
      // "BM_OurRigs/10/1".
      std::string args = std::to_string(n) + "/" + std::to_string(m);
      // "exact_ray_box_flat": our exact ray-box test against Bullet's convex cast, not a wheel comparison.
      ratios.push_back({std::string(m ? "rig_step_city_mesh_" : "exact_ray_box_flat_") + std::to_string(n),
                        "BM_OurRigs/" + args, "BM_BulletRaycastVehicles/" + args});
    }
  return bench::Main(argc, argv, ratios);
}
