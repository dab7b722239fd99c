// citydrive: runs the game from its build list, in a window or headless for a number of frames.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/MainThreadPump.h"
#include "engine/tasks/ThreadPool.h"

int main(int argc, char** argv) {
  CLI::App cli{"citydrive: a city driving game"};
  int frames = -1;
  float fixedFrame = 0.02f;
  std::string dataDir, assetsDir, scene;
  cli.add_option("--frames", frames, "Run this many frames headless, then exit");
  cli.add_option("--fixed-frame", fixedFrame, "Seconds of game time per frame in headless runs")
      ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", dataDir, "Folder for saved data (default $XDG_DATA_HOME/citydrive)");
  cli.add_option("--assets", assetsDir, "Folder of the game's assets");
  cli.add_option("--scene", scene, "Start in this scene of the build list instead of the first");
  CLI11_PARSE(cli, argc, argv);

  if (!assetsDir.empty()) engine::Assets::SetRoot(assetsDir);
  if (!dataDir.empty()) engine::DataPaths::SetPersistentDataPath(dataDir);
  engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));

  engine::World world;
  world.GetOrAddSystem<engine::MainThreadPump>();
  if (!world.LoadBuildList(engine::Assets::PathOf("scenes/build.json"))) return 1;
  if (world.buildList().empty()) {
    engine::Log::Error("The build list has no scenes");
    return 1;
  }
  int start = 0;
  if (!scene.empty()) {
    start = world.BuildIndexOf(scene);
    if (start < 0) {
      engine::Log::Error("Scene \"{}\" is not in the build list", scene);
      return 1;
    }
  }
  world.LoadSceneNow(start);
  if (frames < 0) frames = 100;  // a window loop comes with the presentation layer
  world.Run(frames, fixedFrame);
  engine::KeyValueStore::Shared().SaveIfDirty();
  engine::ThreadPool::Shared().Shutdown();
  std::printf("frames: %d\nsimulated seconds: %.3f\nobjects: %zu\nscene: %s\n", frames,
              static_cast<double>(world.time().time), world.ObjectCount(), world.activeScene().name().c_str());
  return 0;
}
