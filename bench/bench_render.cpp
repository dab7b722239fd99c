// Frame preparation on the CPU (culling, sorting, batching) for 500 meshes and 2,000 particles, against
// the raw draw-list build of the same scene; and one off-screen frame of it in the software rasteriser.
// Then the night city at a busy junction with 10 cars and their lights: a 1280x720 frame against the same
// frame with every light off, and the frame's preparation (culling, light selection, draw list) alone.
#include <cstdlib>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Layers.h"

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/gl/GLRenderer.h"

using namespace engine;

namespace {

constexpr int kMeshes = 500;
constexpr int kParticles = 2000;
constexpr int kSystems = 4;

struct Scene {
  World world;
  Camera* camera = nullptr;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Mesh>> meshes;

  Scene() {
    SceneObject& c = world.CreateObject("Camera");
    c.SetTag("MainCamera");
    c.transform().SetPosition({0, 8, -40});
    c.transform().SetEulerAngles({10, 0, 0});
    camera = &c.AddComponent<Camera>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>().type = Light::Type::Directional;
    for (int i = 0; i < 8; ++i) {
      auto m = std::make_shared<Material>();
      m->SetColor(Color::HSVToRGB(static_cast<float>(i) / 8.0f, 0.7f, 0.9f));
      if (i == 7) m->renderQueue = Material::kTransparentQueue + 500;
      materials.push_back(m);
    }
    meshes = {MeshBuilder::MakeBox(), MeshBuilder::MakeSphere(0.5f, 16, 12), MeshBuilder::MakeCylinder()};
    // A 25 x 20 grid in front of and around the camera; a share of it falls outside the view.
    for (int i = 0; i < kMeshes; ++i) {
      SceneObject& o = world.CreateObject("Prop");
      o.transform().SetPosition({static_cast<float>(i % 25 - 12) * 4.0f, 0, static_cast<float>(i / 25) * 4.0f - 30});
      o.AddComponent<MeshFilter>().SetSharedMesh(meshes[static_cast<size_t>(i) % meshes.size()]);
      o.AddComponent<MeshRenderer>().SetSharedMaterial(materials[static_cast<size_t>(i * 7) % materials.size()]);
    }
    for (int s = 0; s < kSystems; ++s) {
      SceneObject& o = world.CreateObject("Smoke");
      o.transform().SetPosition({static_cast<float>(s) * 6.0f - 9, 1, 0});
      auto& ps = o.AddComponent<ParticleSystem>();
      ps.main.maxParticles = kParticles;
      ps.main.startLifetime = 100;
      ps.Emit(kParticles / kSystems);
      o.AddComponent<ParticleSystemRenderer>();
    }
    world.Step(0.0f);
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// Culling, opaque sort by material and depth, blended sort back to front, particles into one vertex array.
void BM_PrepareFrame(benchmark::State& state) {
  Scene& s = TheScene();
  FrameBuilder::Frame f;
  for (auto _ : state) {
    FrameBuilder::Build(s.world, *s.camera, f);
    benchmark::DoNotOptimize(f.opaque.data());
  }
  state.counters["drawn"] = static_cast<double>(f.opaque.size() + f.blended.size());
}
BENCHMARK(BM_PrepareFrame);

// Baseline: every renderer's items and every particle's quad appended as found, nothing culled or sorted.
void BM_RawDrawList(benchmark::State& state) {
  Scene& s = TheScene();
  std::vector<FrameBuilder::MeshItem> items;
  std::vector<FrameBuilder::QuadVertex> quads;
  const Vector3 right = s.camera->transform().right(), up = s.camera->transform().up();
  for (auto _ : state) {
    items.clear();
    quads.clear();
    for (Renderer* r : Renderer::AllEnabled()) {
      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        const Mesh* mesh = mr->filter()->sharedMesh().get();
        items.push_back({mesh, 0, mr->sharedMaterial().get(), mr->transform().localToWorldMatrix(), 0, 0});
      } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
        const ParticleSystem* ps = pr->system();
        for (const auto& p : ps->particles()) {
          const Vector3 c = ps->WorldPosition(p), rr = right * (p.size * 0.5f), uu = up * (p.size * 0.5f);
          for (Vector3 v : {c - rr - uu, c - rr + uu, c + rr + uu, c - rr - uu, c + rr + uu, c + rr - uu})
            quads.push_back({v, {0, 0}, p.color});
        }
      }
    }
    benchmark::DoNotOptimize(items.data());
    benchmark::DoNotOptimize(quads.data());
  }
}
BENCHMARK(BM_RawDrawList);

// One 1280x720 frame of the scene drawn off-screen and read back (which waits for the rasteriser).
void BM_OffscreenFrame(benchmark::State& state) {
  static std::unique_ptr<GLRenderer> gl = [] {
    GLRenderer::Options o;
    o.offscreen = true;
    return GLRenderer::Create(o);
  }();
  if (!gl) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  Scene& s = TheScene();
  for (auto _ : state) {
    gl->Render(s.world);
    benchmark::DoNotOptimize(gl->ReadPixel(0, 0));
  }
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

// The shipped night city with the camera at the central junction and 10 cars with head and tail lights
// on its four approaches.
struct City {
  World world;
  Camera* camera = nullptr;
  std::vector<Light*> lights;
  bool loaded = false;

  City() {
    Assets::SetRoot(std::string(CITYDRIVE_SOURCE_DIR) + "/assets");
    Layers::LoadTable(Assets::PathOf("settings/TagsAndLayers.json"));
    Json scene;
    if (!Assets::ReadJsonFile(Assets::PathOf("scenes/Gameplay_night.json"), scene) ||
        !world.LoadSceneFromJson(scene, "Gameplay_night", 2, "scenes/Gameplay_night.json"))
      return;
    SceneObject* cam = world.Find("Main Camera");
    if (!cam || !(camera = cam->GetComponentInChildren<Camera>())) return;
    cam->transform().SetPosition({-3, 4, -28});
    cam->transform().SetEulerAngles({8, 0, 0});
    auto body = std::make_shared<Material>();
    body->SetColor(Color{0.6f, 0.05f, 0.05f, 1});
    auto box = MeshBuilder::MakeBox({1.8f, 1.4f, 4.4f});
    // x, z, heading (degrees): queued at the lights and crossing the junction.
    const float cars[10][3] = {{1.75f, -16, 0},   {1.75f, -24, 0},   {5.25f, -18, 0},   {-1.75f, 18, 180},
                               {-5.25f, 26, 180}, {-16, -1.75f, 90}, {-24, -1.75f, 90}, {16, 1.75f, 270},
                               {26, 5.25f, 270},  {1.75f, 4, 0}};
    for (const auto& c : cars) {
      SceneObject& car = world.CreateObject("Car");
      car.transform().SetPosition({c[0], 0.8f, c[1]});
      car.transform().SetEulerAngles({0, c[2], 0});
      car.AddComponent<MeshFilter>().SetSharedMesh(box);
      car.AddComponent<MeshRenderer>().SetSharedMaterial(body);
      for (float side : {-0.7f, 0.7f}) {
        SceneObject& head = world.CreateObject("HeadLight");
        head.transform().SetParent(&car.transform(), false);
        head.transform().SetLocalPosition({side, 0, 2.3f});
        head.transform().SetLocalEulerAngles({6, 0, 0});
        Light& h = head.AddComponent<Light>();
        h.type = Light::Type::Spot;
        h.range = 35;
        h.spotAngle = 60;
        h.intensity = 2.5f;
        h.color = Color{1, 0.95f, 0.85f, 1};
        SceneObject& tail = world.CreateObject("TailLight");
        tail.transform().SetParent(&car.transform(), false);
        tail.transform().SetLocalPosition({side, 0, -2.3f});
        Light& t = tail.AddComponent<Light>();
        t.range = 5;
        t.intensity = 1.5f;
        t.color = Color::red();
      }
    }
    world.Step(0.0f);
    // The frame of the street alone: the game's other views (the minimap's camera) are off.
    for (Camera* other : world.FindObjectsOfType<Camera>())
      if (other != camera) other->SetEnabled(false);
    for (Light* l : Light::allLights(world)) lights.push_back(l);
    loaded = true;
  }
  void SetLighting(bool on) {
    for (Light* l : lights) l->SetEnabled(on);
  }
};

City& TheCity() {
  static City c;
  return c;
}

GLRenderer* CityRenderer() {
  static std::unique_ptr<GLRenderer> gl = [] {
    GLRenderer::Options o;
    o.offscreen = true;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    return GLRenderer::Create(o);
  }();
  return gl.get();
}

void CityFrame(benchmark::State& state, bool lit) {
  City& c = TheCity();
  GLRenderer* gl = CityRenderer();
  if (!c.loaded || !gl) {
    state.SkipWithError(c.loaded ? "no OpenGL context" : "the city scene does not load");
    return;
  }
  c.SetLighting(lit);
  gl->Render(c.world);  // uploads meshes and textures outside the timing
  gl->ReadPixel(0, 0);
  if (const char* shot = std::getenv("BENCH_RENDER_SHOT"))
    gl->SaveScreenshotPNG(std::string(shot) + (lit ? "_lit.png" : "_off.png"));
  for (auto _ : state) {
    gl->Render(c.world);
    benchmark::DoNotOptimize(gl->ReadPixel(0, 0));
  }
  c.SetLighting(true);
  state.counters["lights"] = lit ? static_cast<double>(c.lights.size()) : 0.0;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The city frame lit: lamps, car lights, the moon's shadow map, emission and fog.
void BM_CityFrame(benchmark::State& state) { CityFrame(state, true); }
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same frame with every light switched off (no light grid, no shadow map).
void BM_CityFrameLightsOff(benchmark::State& state) { CityFrame(state, false); }
BENCHMARK(BM_CityFrameLightsOff)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lit city frame's preparation alone on this thread: culling, light selection and binning, shadow
// casters, the sorted draw list.
void BM_CityPrepare(benchmark::State& state) {
  City& c = TheCity();
  if (!c.loaded) {
    state.SkipWithError("the city scene does not load");
    return;
  }
  FrameBuilder::Frame f;
  for (auto _ : state) {
    FrameBuilder::Build(c.world, *c.camera, f);
    benchmark::DoNotOptimize(f.opaque.data());
  }
  state.counters["drawn"] = static_cast<double>(f.opaque.size() + f.blended.size());
  state.counters["culled"] = static_cast<double>(f.culled);
  state.counters["lights"] = static_cast<double>(f.lights.size());
  state.counters["casters"] = static_cast<double>(f.shadow.casters.size());
}
BENCHMARK(BM_CityPrepare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv,
                     {{"render_prepare", "BM_PrepareFrame", "BM_RawDrawList"},
                      {"city_frame_lit_vs_lights_off", "BM_CityFrame/real_time", "BM_CityFrameLightsOff/real_time"}});
}
