// citydrive: runs the game from its build list, in a window when there is a display, or headless for a
// number of frames (optionally writing a screenshot of the last one).
//
// Exit codes: 0 when the run did its job, 1 when it could not (the log says why), 2 for a bad command line.
#include <SDL.h>

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "SdlInput.h"
#include "SdlWindow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/InputScript.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/services/ServiceClients.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/FakeClock.h"
#include "engine/tasks/MainThreadPump.h"
#include "engine/tasks/ThreadPool.h"
#include "city/Settings/NAVO_QualityLevels.h"
#include "game/Scripts/Autoplay/Autoplay.h"
#include "game/Scripts/FirebaseInit.h"
#include "game/Scripts/TimerManager.h"

namespace {

constexpr int kRunFailed = 1;
constexpr int kBadCommandLine = 2;

struct Options {
  int frames = -1;  // -1: play in a window when there is a display, else 100 frames
  float fixedFrame = 0.02f;
  int width = 1280, height = 720;
  bool headless = false;
  bool autoplay = false;
  std::string dataDir, assetsDir, scene, screenshot;
  std::string audio = "auto";
};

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

// The game's services stop on every way out of main, whatever the world did. The world must be gone
// before the exit save: its objects store what they keep as they are switched off.
class ServicesShutdown {
 public:
  ServicesShutdown() = default;
  ServicesShutdown(const ServicesShutdown&) = delete;
  ServicesShutdown& operator=(const ServicesShutdown&) = delete;
  ~ServicesShutdown() {
    if (!saved_) SaveAtExit(engine::KeyValueStore::Shared().failedSaves());
    TimerManager::Shutdown();
    engine::ThreadPool::Shared().Shutdown();
  }
  // The one save at exit; `failedBefore` is the store's failure count from before the world was torn down.
  // A save the teardown already tried and failed is not tried again: its writer has said why.
  bool SaveAtExit(int failedBefore) {
    saved_ = true;
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    if (store.failedSaves() > failedBefore) return false;
    return store.SaveIfDirty();
  }

 private:
  bool saved_ = false;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

CLI::Validator AtLeastOneFrame() {
  return {[](std::string& text) -> std::string {
            long long n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 1)
              return "must be a whole number of frames of at least 1, not \"" + text + "\"";
            return {};
          },
          "FRAMES >= 1"};
}

CLI::Validator PositiveSeconds() {
  return {[](std::string& text) -> std::string {
            char* end = nullptr;
            const double s = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(s) || s <= 0)
              return "must be a positive, finite number of seconds, not \"" + text + "\"";
            return {};
          },
          "SECONDS > 0"};
}

CLI::Validator PngFilePath() {
  return {[](std::string& path) -> std::string {
            std::error_code ec;
            if (path.empty()) return "needs the path of a PNG file to write";
            if (std::filesystem::is_directory(path, ec)) return "\"" + path + "\" is a folder, not a file to write";
            return {};
          },
          "FILE.png"};
}

// Fills `opt`; returns -1 to go on, else the exit code (0 after --help).
int ParseCommandLine(int argc, char** argv, Options& opt) {
  CLI::App cli{"citydrive: a city driving game"};
  cli.add_option("--frames", opt.frames, "Run this many frames at a fixed frame time, then exit")
      ->check(AtLeastOneFrame());
  cli.add_option("--fixed-frame", opt.fixedFrame, "Seconds of game time per frame when --frames is given")
      ->check(PositiveSeconds());
  cli.add_option("--data-dir", opt.dataDir, "Folder for saved data (default $XDG_DATA_HOME/citydrive)");
  cli.add_option("--assets", opt.assetsDir, "Folder of the game's assets");
  cli.add_option("--scene", opt.scene, "Start in this scene of the build list instead of the first");
  cli.add_option("--screenshot", opt.screenshot, "Write the last frame to this PNG file")->check(PngFilePath());
  cli.add_option("--width", opt.width, "Frame width in pixels")->check(CLI::Range(16, 8192));
  cli.add_option("--height", opt.height, "Frame height in pixels")->check(CLI::Range(16, 8192));
  cli.add_flag("--headless", opt.headless, "Never open a window");
  cli.add_flag("--autoplay", opt.autoplay,
               "Play headless and unattended: from the menu into the city, the cone run and the checkpoint run, "
               "then print a summary (--frames caps the run)");
  cli.add_option("--audio", opt.audio, "Sound output: auto (a sound device in a window, none headless), openal, none")
      ->check(CLI::IsMember({"auto", "openal", "none"}));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);  // prints the help, or the refusal and the usage
    return code == 0 ? 0 : kBadCommandLine;
  }
  return -1;
}

// The build index `--scene` asks for: a scene's name, else the one scene whose name starts with the
// text in any case (so "--scene demo" is enough for a single demo scene); -1, said once, otherwise.
int StartSceneIndex(const engine::World& world, const std::string& asked) {
  if (int exact = world.BuildIndexOf(asked); exact >= 0) return exact;
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string prefix = lower(asked);
  int found = -1;
  std::vector<std::string> matches;
  for (size_t i = 0; i < world.buildList().size(); ++i) {
    const std::string& name = world.buildList()[i];
    if (!name.empty() && lower(name).rfind(prefix, 0) == 0) {
      found = static_cast<int>(i);
      matches.push_back(name);
    }
  }
  if (matches.size() == 1) return found;
  if (matches.empty()) engine::Log::Error("Scene \"{}\" is not in the build list", asked);
  else
    engine::Log::Error("Scene \"{}\" could be any of: {}", asked, fmt::join(matches, ", "));
  return -1;
}

// Feeds the active scene's input script, when it names one; false when the named script is not built in.
class ScriptFeeder {
 public:
  bool Feed(engine::World& world, int frame, int totalFrames) {
    const std::string& wanted = world.activeScene().inputScript();
    if (wanted != name_) {
      name_ = wanted;
      script_ = wanted.empty() ? nullptr : engine::InputScripts::Find(wanted);
      if (!wanted.empty() && !script_) {
        engine::Log::Error("Scene \"{}\" names the input script \"{}\", which this build does not have",
                           world.activeScene().name(), wanted);
        return false;
      }
    }
    if (script_) (*script_)(frame, totalFrames);
    return true;
  }

 private:
  std::string name_;
  const engine::InputScript* script_ = nullptr;
};

// The clock of the advert service in a run of fixed frames: it moves with the game's time.
engine::FakeClock& FrameClock() {
  static engine::FakeClock clock;
  return clock;
}

// Counts the error lines of a run, keeping the first few to repeat in the summary. The capture is emptied as
// it is read so a long run holds no log in memory.
class ErrorCounter {
 public:
  void Read() {
    for (const engine::LogLine& line : capture_.lines())
      if (line.level == engine::LogLevel::Error && ++count_ <= 5) first_.push_back(line.text);
    capture_.Clear();
  }
  int count() const { return count_; }
  const std::vector<std::string>& first() const { return first_; }

 private:
  engine::LogCapture capture_;
  int count_ = 0;
  std::vector<std::string> first_;
};

// The unattended run: frames of --fixed-frame until the driver is done or --frames (default 30 minutes of
// game time) run out; prints what it did. Fails on an error line or a run that did not reach its end.
int RunAutoplay(engine::World& world, const Options& opt, engine::GLRenderer* renderer) {
  ErrorCounter errors;
  Autoplay& driver = Autoplay::Begin(world);
  const int cap = opt.frames > 0 ? opt.frames : static_cast<int>(1800 / opt.fixedFrame);
  const auto wallStart = std::chrono::steady_clock::now();
  int ran = 0;
  for (; ran < cap && !driver.finished(); ++ran) {
    // As in the --frames loop: the service clients' clock moves first, so what the frame starts sees its time.
    engine::Input::BeginFrame(opt.fixedFrame);
    FrameClock().Advance(opt.fixedFrame);
    world.Step(opt.fixedFrame);
    if (ran % 500 == 0) errors.Read();
  }
  errors.Read();
  // A picture of where the run stopped (--frames stops it mid-run).
  const bool shot = !opt.screenshot.empty() && renderer && renderer->SaveScreenshotPNG(opt.screenshot);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double simulated = world.time().time;
  const Autoplay::Summary& s = driver.summary();
  const bool reached = driver.finished() && !driver.failed() && s.reachedEnd;
  std::printf("autoplay summary\n");
  std::printf("scenes visited: %s\n", fmt::format("{}", fmt::join(s.scenes, ", ")).c_str());
  std::printf("missions won: %d\nmissions lost: %d\nrewards won: %d\n", s.won, s.lost, s.rewardsWon);
  std::printf("money before: %d\nmoney after: %d\n", s.moneyBefore, s.moneyAfter);
  std::printf("distance driven: %.1f m\nframes: %d\nsimulated seconds: %.3f\n", s.distance, ran, simulated);
  std::printf("simulated seconds per wall second: %.1f\n", wall > 0 ? simulated / wall : 0.0);
  std::printf("data folder: %s\n", engine::DataPaths::PersistentDataPath().string().c_str());
  std::printf("error lines: %d\n", errors.count());
  for (const std::string& line : errors.first()) std::printf("  %s\n", line.c_str());
  std::printf("reached the end: %s\n", reached ? "yes" : "no");
  if (shot) std::printf("screenshot: %s\n", opt.screenshot.c_str());
  if (!driver.finished()) engine::Log::Warning("Autoplay: the frame limit ({}) came first", cap);
  return reached && errors.count() == 0 && (opt.screenshot.empty() || shot) ? 0 : kRunFailed;
}

// Plays or runs the game in `world`; returns the exit code.
int Run(engine::World& world, Options& opt) {
  const bool windowed = !opt.autoplay && !opt.headless && opt.frames < 0 && HasDisplay();
  if (opt.frames < 0 && !windowed && !opt.autoplay) opt.frames = 100;
  // A run of fixed frames goes faster than the wall clock: its adverts play on its game time instead.
  if (!windowed) engine::ServiceClients::UseAdsClock(&FrameClock());

  world.GetOrAddSystem<engine::MainThreadPump>();
  std::unique_ptr<engine::GLRenderer> renderer;
  if (windowed || !opt.screenshot.empty()) {
    engine::GLRenderer::Options ro;
    ro.width = opt.width;
    ro.height = opt.height;
    ro.offscreen = !windowed;
    renderer = engine::GLRenderer::Create(ro);
    if (!renderer && !opt.screenshot.empty()) {
      engine::Log::Error("No OpenGL context could be made, so no screenshot can be written");
      return kRunFailed;
    }
    world.GetOrAddSystem<RenderStep>().renderer = renderer.get();
  }
  if (opt.audio == "openal" || (opt.audio == "auto" && windowed))
    world.GetOrAddSystem<engine::AudioSystem>().UseBackend("openal");

  if (!world.LoadBuildList(engine::Assets::PathOf("scenes/build.json"))) return kRunFailed;
  if (world.buildList().empty()) {
    engine::Log::Error("The build list has no scenes");
    return kRunFailed;
  }
  int start = 0;
  if (!opt.scene.empty()) {
    start = StartSceneIndex(world, opt.scene);
    if (start < 0) return kRunFailed;
  }
  if (!world.LoadSceneNow(start)) {
    engine::Log::Error("The start scene (build index {}) could not be loaded, so the game cannot run", start);
    return kRunFailed;
  }

  if (opt.autoplay) return RunAutoplay(world, opt, renderer.get());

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
          citydrive::HandleWindowFocus(world, ev);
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
    // A scene that drives itself says so in its file; a person plays the others in a window.
    ScriptFeeder script;
    for (int i = 0; i < opt.frames; ++i) {
      if (!script.Feed(world, i, opt.frames)) return kRunFailed;
      engine::Input::BeginFrame(opt.fixedFrame);
      FrameClock().Advance(opt.fixedFrame);
      world.Step(opt.fixedFrame);
    }
    ran = opt.frames;
  }
  if (!opt.screenshot.empty() && renderer && !renderer->SaveScreenshotPNG(opt.screenshot)) return kRunFailed;
  std::printf("frames: %d\nsimulated seconds: %.3f\nobjects: %zu\nscene: %s\n", ran,
              static_cast<double>(world.time().time), world.ObjectCount(), world.activeScene().name().c_str());
  if (!opt.screenshot.empty()) std::printf("screenshot: %s\n", opt.screenshot.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write then fails with EFBIG, which its writer logs, instead of the kernel
  // ending the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);

  Options opt;
  if (int code = ParseCommandLine(argc, argv, opt); code >= 0) return code;
  if (!opt.assetsDir.empty()) engine::Assets::SetRoot(opt.assetsDir);
  if (!opt.dataDir.empty()) engine::DataPaths::SetPersistentDataPath(opt.dataDir);
  engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
  NAVO_QualityLevels::Apply();  // the game's four quality levels from the first frame

  ServicesShutdown services;
  auto world = std::make_unique<engine::World>();
  int code = Run(*world, opt);
  const int failedSaves = engine::KeyValueStore::Shared().failedSaves();
  world.reset();
  if (!services.SaveAtExit(failedSaves) && code == 0) code = kRunFailed;
  std::fflush(stdout);
  return code;
}
