// citydrive: runs the game from its build list, in a window when there is a display, or headless for a
// number of frames (optionally writing a screenshot of the last one).
#include <SDL.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SdlInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/MainThreadPump.h"
#include "engine/tasks/ThreadPool.h"
#include "game/Scripts/FirebaseInit.h"
#include "game/Scripts/TimerManager.h"
#include "vehicle/Demo/VEKO_DemoScript.h"

namespace {

// Draws the world at the point of the frame where drawing belongs (after LateUpdate).
class RenderStep final : public engine::WorldSystem {
 public:
  explicit RenderStep(engine::World& world) : world_(world) {}
  void Render() override {
    if (renderer) renderer->Render(world_);
  }
  int order() const override { return 1000; }
  engine::GLRenderer* renderer = nullptr;

 private:
  engine::World& world_;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"citydrive: a city driving game"};
  int frames = -1;
  float fixedFrame = 0.02f;
  int width = 1280, height = 720;
  bool headless = false;
  std::string dataDir, assetsDir, scene, screenshot;
  cli.add_option("--frames", frames, "Run this many frames at a fixed frame time, then exit");
  cli.add_option("--fixed-frame", fixedFrame, "Seconds of game time per frame when --frames is given")
      ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", dataDir, "Folder for saved data (default $XDG_DATA_HOME/citydrive)");
  cli.add_option("--assets", assetsDir, "Folder of the game's assets");
  cli.add_option("--scene", scene, "Start in this scene of the build list instead of the first");
  cli.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
  cli.add_option("--width", width, "Frame width in pixels")->check(CLI::Range(16, 8192));
  cli.add_option("--height", height, "Frame height in pixels")->check(CLI::Range(16, 8192));
  cli.add_flag("--headless", headless, "Never open a window");
  std::string audio = "auto";
  cli.add_option("--audio", audio, "Sound output: auto (a sound device in a window, none headless), openal, none")
      ->check(CLI::IsMember({"auto", "openal", "none"}));
  CLI11_PARSE(cli, argc, argv);

  if (!assetsDir.empty()) engine::Assets::SetRoot(assetsDir);
  if (!dataDir.empty()) engine::DataPaths::SetPersistentDataPath(dataDir);
  engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));

  bool windowed = !headless && frames < 0 && HasDisplay();
  if (frames < 0 && !windowed) frames = 100;

  {
    // The world goes first: its objects store what they keep when they are switched off.
    engine::World world;
    world.GetOrAddSystem<engine::MainThreadPump>();
    std::unique_ptr<engine::GLRenderer> renderer;
    if (windowed || !screenshot.empty()) {
      engine::GLRenderer::Options opt;
      opt.width = width;
      opt.height = height;
      opt.offscreen = !windowed;
      renderer = engine::GLRenderer::Create(opt);
      if (!renderer && !screenshot.empty()) {
        engine::Log::Error("No OpenGL context could be made, so no screenshot can be written");
        return 1;
      }
      world.GetOrAddSystem<RenderStep>().renderer = renderer.get();
    }

    if (audio == "openal" || (audio == "auto" && windowed)) world.GetOrAddSystem<engine::AudioSystem>().UseBackend("openal");

    if (!world.LoadBuildList(engine::Assets::PathOf("scenes/build.json"))) return 1;
    if (world.buildList().empty()) {
      engine::Log::Error("The build list has no scenes");
      return 1;
    }
    // "demo" is the vehicle package's blank demo: the test ground with one car.
    if (scene == "demo") scene = "DemoBlank";
    int start = 0;
    if (!scene.empty()) {
      start = world.BuildIndexOf(scene);
      if (start < 0) {
        engine::Log::Error("Scene \"{}\" is not in the build list", scene);
        return 1;
      }
    }
    world.LoadSceneNow(start);

    int ran = 0;
    if (windowed && renderer && renderer->hasWindow()) {
      citydrive::SdlInput input;
      auto last = std::chrono::steady_clock::now();
      bool quit = false;
      while (!quit) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
          if (ev.type == SDL_QUIT) quit = true;
          if (ev.type == SDL_WINDOWEVENT) {
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer->Resize(ev.window.data1, ev.window.data2);
            // Losing the window is the desktop's form of the game going to the background.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
              if (FirebaseInit* fi = FirebaseInit::Instance())
                fi->OnApplicationPause(ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
          }
          input.Handle(ev, renderer->width(), renderer->height());
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Input::BeginFrame(dt);
        world.Step(dt);
        renderer->Present();
        ++ran;
      }
    } else {
      if (frames < 0) frames = 100;
      // Headless, the demo drives itself: throttle, a turn, a stop.
      bool scripted = world.activeScene().name() == "DemoBlank";
      for (int i = 0; i < frames; ++i) {
        if (scripted) VEKO_DemoScript::Feed(i, frames);
        engine::Input::BeginFrame(fixedFrame);
        world.Step(fixedFrame);
      }
      ran = frames;
    }
    if (!screenshot.empty() && renderer && !renderer->SaveScreenshotPNG(screenshot)) return 1;
    std::printf("frames: %d\nsimulated seconds: %.3f\nobjects: %zu\nscene: %s\n", ran,
                static_cast<double>(world.time().time), world.ObjectCount(), world.activeScene().name().c_str());
    if (!screenshot.empty()) std::printf("screenshot: %s\n", screenshot.c_str());
  }
  engine::KeyValueStore::Shared().SaveIfDirty();
  TimerManager::Shutdown();
  engine::ThreadPool::Shared().Shutdown();
  return 0;
}
