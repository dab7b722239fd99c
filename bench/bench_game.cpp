// bench_game: frames of the night city as the game plays it headless (a returning player's car on the race
// start, the race's three AI racers driving it, six traffic cars and four police cars from the spawner's pool,
// the HUD, minimap, markers and managers), beside the bare physics world of the same city: its static
// colliders and fourteen bare four-wheel rigs where the game's fourteen cars stood, stepped the same way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchCars.h"
#include "BenchMain.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_QualityLevels.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/services/ServiceClients.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/FakeClock.h"
#include "engine/tasks/MainThreadPump.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/ui/UIDriver.h"
#include "game/Scripts/TimerManager.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

constexpr float kDt = 0.02f;  // the game's fixed step, and the headless app's frame
constexpr int kTraffic = 6, kPolice = 4, kRacers = 3, kCars = 1 + kTraffic + kPolice + kRacers;
constexpr int kFrames = 1500;  // 30 s of game time: the race is still on when they end

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};
std::vector<Pose> carPoses;  // where the game's cars stood when its frames were measured

const std::filesystem::path& DataFolder() {
  static const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench_game_" + std::to_string(static_cast<long>(::getpid())));
  return data;
}

void Setup() {
  static const bool once = [] {
    engine::Assets::SetRoot(std::string(CITYDRIVE_SOURCE_DIR) + "/assets");
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    const std::filesystem::path& data = DataFolder();
    std::filesystem::create_directories(data);
    engine::DataPaths::SetPersistentDataPath(data.string());
    engine::KeyValueStore::SetSharedPath(data / "prefs.json");
    // A returning player: the first-run tutorial would stop the game until its greeting is closed.
    engine::KeyValueStore::Shared().SetInt("Guide", 1);
    NAVO_QualityLevels::Apply();
    return true;
  }();
  (void)once;
}

engine::Json* Find(engine::Json& objects, const std::string& name) {
  for (engine::Json& o : objects)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// The shipped scene with the spawner's pool set to six traffic cars and four police cars, all of them
// driving, and a third racer beside the player's start of the race (the shipped race has two).
engine::Json NightCity() {
  engine::Json scene;
  engine::Assets::ReadJsonFile(engine::Assets::PathOf("scenes/Gameplay_night.json"), scene);
  engine::Json& roots = scene["objects"];
  if (engine::Json* traffic = Find(roots, "Traffic"))
    if (engine::Json* spawner = Find((*traffic)["children"], "ZELM_TrafficSpawner"))
      for (engine::Json& c : (*spawner)["components"])
        if (c.value("type", "") == "ZELM_TrafficSpawner") {
          c["trafficVehicles"] = engine::Json::array({
              {{"trafficVehicle", "traffic/ZELM_Sedan"}, {"amount", 2}},
              {{"trafficVehicle", "traffic/ZELM_Taxi"}, {"amount", 1}},
              {{"trafficVehicle", "traffic/ZELM_Van"}, {"amount", 1}},
              {{"trafficVehicle", "traffic/ZELM_Bus"}, {"amount", 1}},
              {{"trafficVehicle", "traffic/ZELM_Sports"}, {"amount", 1}},
              {{"trafficVehicle", "city/NAVO_PoliceCar"}, {"amount", kPolice}},
          });
          c["maximumActiveVehicles"] = kTraffic + kPolice;
        }
  if (engine::Json* missions = Find(roots, "Missions"))
    if (engine::Json* race = Find((*missions)["children"], "Mission_Race"))
      if (engine::Json* second = Find((*race)["children"], "Racer_1")) {
        engine::Json third = *second;
        third["name"] = "Racer_2";
        third["position"] = engine::Json::array({24.0, 0.0, -5.25});
        (*race)["children"].push_back(third);
        for (engine::Json& c : (*race)["components"])
          if (c.value("type", "") == "NAVO_MissionObjective_Race")
            c["gameobjectsToEnable"].push_back("Missions/Mission_Race/Racer_2");
      }
  return scene;
}

// One frame as the headless app runs it: the input devices latched, the adverts' clock, the world step.
void GameFrame(engine::World& world, engine::FakeClock& clock) {
  engine::Input::BeginFrame(kDt);
  clock.Advance(kDt);
  world.Step(kDt);
}

void BM_GameFrame(benchmark::State& state) {
  Setup();
  static engine::FakeClock clock;
  engine::ServiceClients::UseAdsClock(&clock);
  engine::World world;
  world.GetOrAddSystem<engine::MainThreadPump>();
  world.LoadBuildList(engine::Assets::PathOf("scenes/build.json"));
  if (!world.LoadSceneFromJson(NightCity(), "Gameplay_night", world.BuildIndexOf("Gameplay_night"),
                               "scenes/Gameplay_night.json")) {
    state.SkipWithError("the night city does not load");
    return;
  }
  NAVO_GameplayManager* gm = nullptr;
  for (int i = 0; i < 100 && !(gm && gm->player); ++i) {
    GameFrame(world, clock);
    gm = NAVO_GameplayManager::Instance();
  }
  NAVO_MarkerManager* markers = NAVO_MarkerManager::Instance();
  NAVO_Marker* raceMarker = nullptr;
  if (markers)
    for (const auto& m : markers->allMarkers)
      if (m && m->sceneObject().name() == "Marker_Race") raceMarker = m.get();
  if (!gm || !gm->player || !raceMarker) {
    state.SkipWithError("no player car or no race marker in the night city");
    return;
  }
  for (int i = 0; i < 150; ++i) GameFrame(world, clock);  // free roam: the spawner fills its pool
  gm->EnteredMarker(raceMarker);
  // The game parks its traffic pool while a mission runs; here it is called back at once, so traffic and
  // police drive through the race.
  ZELM_TrafficSpawner::OnMissionCompletedSignal.Raise();
  for (int i = 0; i < 300; ++i) GameFrame(world, clock);  // the countdown, then the race under way

  // The HUD offers a car now and then and stops the game for it; the player says no.
  auto KeepTimeRunning = [&] {
    if (engine::Time::timeScale() > 0) return false;
    if (engine::SceneObject* no = world.Find("Managers/HUD/MarkerRewardCarPanel/Box/BtnClose"))
      engine::UIDriver::Click(*no);
    return true;
  };
  int stopped = 0;
  for (auto _ : state) {
    GameFrame(world, clock);
    if (KeepTimeRunning()) ++stopped;
  }

  int traffic = 0, police = 0, racing = 0;
  carPoses.clear();
  auto Keep = [](const engine::Transform& t) { carPoses.push_back({t.position(), t.rotation()}); };
  Keep(gm->player->transform());
  for (ZELM_CarController* c : world.FindObjectsOfType<ZELM_CarController>())
    if (c->enabled()) {
      ++(c->GetComponent<NAVO_AI_Cop>() ? police : traffic);
      Keep(c->transform());
    }
  for (VEKO_AI* ai : world.FindObjectsOfType<VEKO_AI>())
    if (VEKO_CarController* car = ai->sceneObject().GetComponentInParent<VEKO_CarController>(); car && car->canControl) {
      ++racing;
      Keep(car->transform());
    }
  state.counters["traffic"] = traffic;
  state.counters["police"] = police;
  state.counters["racers"] = racing;
  state.counters["stopped_frames"] = stopped;
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(state.iterations() * kDt, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The same scene file with everything but the city's geometry switched off (its road, ground, kerb and
// building colliders stay), and a bare rig for each car of the game's side.
void BM_BarePhysicsWorld(benchmark::State& state) {
  Setup();
  engine::World world;
  world.LoadSceneFromJson(NightCity(), "Gameplay_night", 2, "scenes/Gameplay_night.json");
  std::vector<engine::SceneObject*> off;
  for (engine::Scene* sc : world.loadedScenes())
    for (const auto& root : sc->roots())
      if (root->name() != "City") off.push_back(root.get());
  for (engine::SceneObject* o : off) o->SetActive(false);
  std::vector<Pose> poses = carPoses;
  for (int i = static_cast<int>(poses.size()); i < kCars; ++i)  // the game side did not run: a row on the road
    poses.push_back({{-12.0f * static_cast<float>(i), 0.5f, -1.75f}, engine::Quaternion::Euler(0, 90, 0)});
  for (const Pose& p : poses) bench::BareRig(world, p.position + engine::Vector3{0, 0.2f, 0}, p.rotation);
  world.Run(100, kDt);
  for (auto _ : state) world.Run(1, kDt);
  state.counters["rigs"] = static_cast<double>(poses.size());
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(state.iterations() * kDt, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BarePhysicsWorld)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int code = bench::Main(argc, argv, {{"game_frame_vs_bare_physics_world_frame", "BM_GameFrame/iterations:1500",
                                    "BM_BarePhysicsWorld/iterations:1500"}});
  TimerManager::Shutdown();
  engine::ThreadPool::Shared().Shutdown();
  engine::KeyValueStore::ResetShared();
  std::error_code ignored;
  std::filesystem::remove_all(DataFolder(), ignored);
  return code;
}
