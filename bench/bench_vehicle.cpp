// One fixed step of N full cars on the test ground beside N bare wheel-collider rigs of the same size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

constexpr float kStep = 0.02f;

std::string AssetsRoot() { return std::string(CITYDRIVE_SOURCE_DIR) + "/assets"; }

// The test ground's static pieces only: the cars and the trailer parked on it would be stepped on both sides.
void LoadGround(engine::World& world) {
  engine::Json scene;
  engine::Assets::ReadJsonFile(AssetsRoot() + "/scenes/TestGround.json", scene);
  engine::Scene* ground = world.LoadSceneFromJson(scene, "TestGround", -1);
  std::vector<engine::SceneObject*> parked;
  if (ground)
    for (const auto& root : ground->roots())
      if (root->GetComponentInChildren<engine::RigidBody>(true)) parked.push_back(root.get());
  for (engine::SceneObject* o : parked) world.DestroyImmediate(o);
}

// Full cars from the three templates, side by side, driving at part throttle.
void BM_FullCars(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Assets::SetRoot(AssetsRoot());
  engine::World world;
  LoadGround(world);
  VEKO_SceneManager::Instance();
  const char* names[] = {"vehicles/VEKO_Hatchback", "vehicles/VEKO_SportsCoupe", "vehicles/VEKO_SUV"};
  for (int i = 0; i < n; ++i) {
    auto tmpl = engine::Assets::Template(names[i % 3]);
    if (!tmpl) {
      state.SkipWithError("car template missing");
      return;
    }
    float x = -25.0f + static_cast<float>(i % 10) * 5.5f;
    float z = static_cast<float>(i / 10) * 12.0f;
    VEKO_CarController* car = VEKO::SpawnVEK(*tmpl, {x, 0.6f, z}, engine::Quaternion::identity(), false, true, true);
    if (VEKO_Input* in = car ? car->Inputs() : nullptr) {
      in->overrideExternalInputs = true;
      in->OverrideInputs(VEKO_Inputs(0.3f, 0, 0.1f, 0, 0, 0, {}));
    }
  }
  world.Run(50, kStep);  // settle on the suspension and pull away
  for (auto _ : state) world.Step(kStep);
  state.SetItemsProcessed(state.iterations() * n);
}
// A fixed count of steps (30 s of driving) keeps both sides on the same stretch of road.
BENCHMARK(BM_FullCars)->Arg(1)->Arg(10)->Arg(50)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The physics wheel alone: a body with a box and four wheels, the same spacing and masses.
void BM_BareRigs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Assets::SetRoot(AssetsRoot());
  engine::World world;
  LoadGround(world);
  std::vector<engine::WheelCollider*> wheels;
  for (int i = 0; i < n; ++i) {
    float x = -25.0f + static_cast<float>(i % 10) * 5.5f;
    float z = static_cast<float>(i / 10) * 12.0f;
    auto& root = world.CreateObject("Rig");
    root.transform().SetPosition({x, 0.6f, z});
    auto& rb = root.AddComponent<engine::RigidBody>();
    rb.mass = 1400;
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.center = {0, 0.75f, 0};
    box.size = {1.8f, 0.9f, 4.3f};
    for (int w = 0; w < 4; ++w) {
      auto& o = root.CreateChild("Wheel");
      o.transform().SetLocalPosition({w % 2 ? 0.8f : -0.8f, 0.42f, w < 2 ? 1.3f : -1.3f});
      auto& wc = o.AddComponent<engine::WheelCollider>();
      wc.radius = 0.33f;
      wc.suspensionDistance = 0.2f;
      wc.mass = 56;
      wc.ConfigureVehicleSubsteps(5, 9, 6);
      wheels.push_back(&wc);
    }
  }
  // Like the full cars: part throttle on the front wheels and a gentle turn, so the rigs circle on the
  // ground instead of running off its end while the benchmark repeats.
  for (size_t i = 0; i < wheels.size(); ++i)
    if (i % 4 < 2) {
      wheels[i]->motorTorque = 150;
      wheels[i]->steerAngle = 4;
    }
  world.Run(50, kStep);
  for (auto _ : state) world.Step(kStep);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareRigs)->Arg(1)->Arg(10)->Arg(50)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (int n : {1, 10, 50})
    ratios.push_back({"vehicle_step_" + std::to_string(n), "BM_FullCars/" + std::to_string(n) + "/iterations:1500",
                      "BM_BareRigs/" + std::to_string(n) + "/iterations:1500"});
  return bench::Main(argc, argv, ratios);
}
