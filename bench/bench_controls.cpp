// bench_controls: one frame of the controls (input manager, every car's input part, the chase camera) for the
// player car and 50 computer-driven cars, against one car's own simulation step in the same run; and one
// whole frame of the headless demo the app runs (`citydrive --scene demo`).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataPaths.h"
#include "engine/tasks/MainThreadPump.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Demo/VEKO_DemoScript.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Inputs/VEKO_InputManager.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

struct Scene {
  engine::World world;
  std::vector<VEKO_CarController*> cars;
  VEKO_Camera* camera = nullptr;

  explicit Scene(int carCount) {
    engine::Assets::SetRoot(std::string(CITYDRIVE_SOURCE_DIR) + "/assets");
    VEKO_SceneManager::Instance();
    auto& ground = world.CreateObject("Ground");
    ground.AddComponent<engine::BoxCollider>().size = {2000, 1, 2000};
    ground.transform().SetPosition({0, -0.5f, 0});
    auto& rig = world.CreateObject("VEKO_Camera");
    rig.CreateChild("Camera").AddComponent<engine::Camera>();
    camera = &rig.AddComponent<VEKO_Camera>();
    camera->TPSAutoFocus = false;
    auto tmpl = engine::Assets::Template("vehicles/VEKO_Hatchback");
    for (int i = 0; i < carCount; ++i) {
      auto* car = VEKO::SpawnVEK(*tmpl, {static_cast<float>(i % 10) * 6, 0.4f, static_cast<float>(i / 10) * 9},
                                 engine::Quaternion::identity(), i == 0, true, true);
      if (i > 0) {
        // A computer driver hands its own record every frame.
        car->externalControl = true;
        auto record = std::make_shared<VEKO_Inputs>();
        record->throttleInput = 0.5f;
        record->steerInput = 0.1f * static_cast<float>(i % 3);
        car->Inputs()->OverrideInputs(record);
      }
      cars.push_back(car);
    }
    VEKO_SceneManager::Instance()->RegisterPlayer(cars[0]);
    for (int i = 0; i < 25; ++i) world.Step(0.02f);  // settle on the ground
  }
};

void BM_ControlsFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  VEKO_InputManager* manager = VEKO_InputManager::Instance();
  std::vector<VEKO_Input*> inputs;
  for (auto* car : scene.cars) inputs.push_back(car->Inputs());
  for (auto _ : state) {
    engine::Input::BeginFrame(0.02f);
    manager->Update();
    for (VEKO_Input* in : inputs) in->Update();
    scene.camera->FixedUpdate();
    scene.camera->Update();
    scene.camera->LateUpdate();
    benchmark::DoNotOptimize(inputs.back()->steerInput);
  }
}
BENCHMARK(BM_ControlsFrame)->Arg(51)->Unit(benchmark::kMicrosecond);

// One frame (one physics step) of a world holding one car: the core's per-car fixed step.
void BM_CarStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.Step(0.02f);
}
BENCHMARK(BM_CarStep)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the headless demo as the app runs it: the scripted keys, the input frame, the world step
// (physics, the car, the camera, the dashboard and touch controls laid out and drawn into the draw lists).
// The drive repeats every 500 frames; a fixed count keeps both sides of a comparison on the same frames.
void BM_DemoFrame(benchmark::State& state) {
  const std::string assets = std::string(CITYDRIVE_SOURCE_DIR) + "/assets";
  auto data = std::filesystem::temp_directory_path() / "citydrive_bench_demo";
  std::filesystem::create_directories(data);
  engine::DataPaths::SetPersistentDataPath(data.string());
  engine::Assets::SetRoot(assets);
  engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
  engine::Input::Reset();
  engine::World world;
  world.GetOrAddSystem<engine::MainThreadPump>();
  if (!world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")) || world.BuildIndexOf("DemoBlank") < 0) {
    state.SkipWithError("demo scene missing");
    return;
  }
  world.LoadSceneNow(world.BuildIndexOf("DemoBlank"));
  constexpr int kDrive = 500;
  int frame = 0;
  auto step = [&] {
    VEKO_DemoScript::Feed(frame % kDrive, kDrive);
    engine::Input::BeginFrame(0.02f);
    world.Step(0.02f);
    ++frame;
  };
  for (int i = 0; i < 10; ++i) step();
  for (auto _ : state) step();
}
BENCHMARK(BM_DemoFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv,
                     {{"controls_frame_51_cars_vs_one_car_step", "BM_ControlsFrame/51", "BM_CarStep/1"},
                      {"demo_frame_vs_one_car_step", "BM_DemoFrame/iterations:1000", "BM_CarStep/1"}});
}
