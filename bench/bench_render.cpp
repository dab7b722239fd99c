// Frame preparation on the CPU (culling, sorting, batching) for 500 meshes and 2,000 particles, against
// the raw draw-list build of the same scene; and one off-screen frame of it in the software rasteriser.
#include <thread>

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

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, {{"render_prepare", "BM_PrepareFrame", "BM_RawDrawList"}});
}
