// Skid marks: the sections a wheel lays, the quads built from them (on the main loop and on a worker), the
// ground each wheel skids on, and the marks of a real handbrake turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "../VekoTestCar.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tasks/ThreadPool.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Manager/VEKO_SkidmarksManager.h"
#include "vehicle/Others/VEKO_Skidmarks.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"

using namespace veko_test;
using engine::Vector3;

namespace {

const Vector3 kUp{0, 1, 0};

struct Marks {
  VekoWorld t;
  VEKO_Skidmarks* marks = nullptr;
  explicit Marks(int maxMarks = 1024) {
    auto& obj = t.world.CreateObject("Marks");
    obj.SetActive(false);
    obj.AddComponent<engine::MeshFilter>();
    marks = &obj.AddComponent<VEKO_Skidmarks>();
    marks->maxMarks = maxMarks;
    obj.SetActive(true);
  }
  // A strip of `n` sections `step` metres apart along x; returns the last index.
  int Strip(int n, float step = 0.5f, float x0 = 1, int last = -1) {
    for (int i = 0; i < n; ++i)
      last = marks->AddSkidMark({x0 + step * static_cast<float>(i), 0, 5}, kUp, 0.8f, 0.3f, last);
    return last;
  }
  size_t Quads() {
    marks->DrawRaw();
    return marks->mesh->GetTriangles(0).size() / 6;
  }
};

size_t QuadsOf(VEKO_Skidmarks* m) { return m && m->mesh ? m->mesh->GetTriangles(0).size() / 6 : 0; }

size_t GroundQuads(VEKO_SkidmarksManager& mgr) {
  size_t quads = 0;
  for (auto& g : mgr.groundSkidmarks) quads += QuadsOf(g.get());
  return quads;
}

// The hatchback on the test ground, up to 60 km/h and then braking hard with the handbrake on: its wheels slide.
VEKO_Input* SlideAHatchback(VekoWorld& t) {
  t.LoadTestGround();
  auto tmpl = engine::Assets::Template("vehicles/VEKO_Hatchback");
  if (!tmpl) return nullptr;
  VEKO_CarController* car = VEKO::SpawnVEK(*tmpl, {0, 0.6f, 0}, engine::Quaternion::identity(), true, true, true);
  if (!car) return nullptr;
  VEKO_Input* in = car->Inputs();
  in->overrideExternalInputs = true;
  in->OverrideInputs(VEKO_Inputs(1, 0, 0, 0, 0, 0, {}));
  for (int i = 0; i < 60 * 15 && car->speed < 60; ++i) t.world.Step(1.0f / 60);
  if (car->speed < 60) return nullptr;
  in->OverrideInputs(VEKO_Inputs(0, 0, 1, 1, 0, 0, {}));
  return in;
}

// Quads with a vertex off the origin: a ring that has come round keeps a quad for every slot, drawn or not.
size_t DrawnQuads(const engine::Mesh& mesh) {
  size_t drawn = 0;
  const auto& v = mesh.vertices();
  for (size_t q = 0; q + 3 < v.size(); q += 4)
    drawn += (v[q] != Vector3::zero() || v[q + 1] != Vector3::zero() || v[q + 2] != Vector3::zero() ||
              v[q + 3] != Vector3::zero())
                 ? 1
                 : 0;
  return drawn;
}

}  // namespace

TEST(Skidmarks, SectionIndicesAndRefusedInput) {
  Marks m;
  EXPECT_EQ(m.marks->AddSkidMark({1, 0, 0}, kUp, 1.5f, 0.3f, -1), 0);
  EXPECT_EQ(m.marks->skidmarks[0].intensity, 1);
  EXPECT_NEAR(m.marks->skidmarks[0].pos.y, 0.02f, 1e-6f);  // lifted off the ground
  EXPECT_EQ(m.marks->AddSkidMark({2, 0, 0}, kUp, -0.1f, 0.3f, 0), -1);
  EXPECT_EQ(m.marks->AddSkidMark({0, 0, 0}, kUp, 0.5f, 0.3f, 0), -1);
  EXPECT_EQ(m.marks->AddSkidMark({2, 0, 0}, {0, 0, 0}, 0.5f, 0.3f, 0), -1);
  // The spacing test is on the squared distance: 0.2 m adds nothing, 0.4 m adds a section.
  EXPECT_EQ(m.marks->AddSkidMark({1.2f, 0, 0}, kUp, 0.5f, 0.3f, 0), 0);
  EXPECT_EQ(m.marks->AddSkidMark({1.4f, 0, 0}, kUp, 0.5f, 0.3f, 0), 1);
  // The second section gives the first its edges: width 0.3 across the strip.
  EXPECT_NEAR(Vector3::Distance(m.marks->skidmarks[0].posl, m.marks->skidmarks[0].posr), 0.3f, 1e-5f);
  m.marks->Clean();
  EXPECT_EQ(m.marks->AddSkidMark({9, 0, 0}, kUp, 0.5f, 0.3f, -1), 0);
}

TEST(Skidmarks, QuadsOfStripsJumpsAndAnOverwrittenRing) {
  {
    Marks m;
    m.Strip(1);
    EXPECT_EQ(m.Quads(), 0u);
    m.Strip(3, 0.5f, 20);
    EXPECT_EQ(m.Quads(), 2u);
    // Opacity comes from the vertex colour's alpha.
    EXPECT_NEAR(m.marks->mesh->colors()[0].a, 0.8f, 1e-6f);
    // A jump of 10 m or more leaves an empty quad instead of joining.
    int last = m.Strip(1, 0.5f, 40);
    m.marks->AddSkidMark({60, 0, 5}, kUp, 0.8f, 0.3f, last);
    EXPECT_EQ(m.Quads(), 3u);
    const auto& tri = m.marks->mesh->GetTriangles(0);
    EXPECT_EQ(tri[12] + tri[13] + tri[14] + tri[15] + tri[16] + tri[17], 0);
  }
  {
    Marks m;
    m.Strip(1030);  // sections 0..5 are overwritten; sections 6 and 7 link to gone sections
    EXPECT_EQ(m.Quads(), 1024u);  // one quad a slot
    EXPECT_EQ(DrawnQuads(*m.marks->mesh), 1022u);
  }
}

TEST(Skidmarks, WheelsOnTwoGroundsEachKeepTheirStrip) {
  VekoWorld t;
  VEKO_SkidmarksManager* mgr = VEKO_SkidmarksManager::Instance();
  ASSERT_TRUE(mgr);
  ASSERT_GE(mgr->groundSkidmarks.size(), 2u);
  ASSERT_TRUE(mgr->groundSkidmarks[0] && mgr->groundSkidmarks[1]);
  EXPECT_NE(mgr->groundSkidmarks[0]->sceneObject().name().find("_VEKO_Asphalt"), std::string::npos);
  // The shared form restarts every strip while wheels alternate between grounds.
  int a = -1, b = -1;
  b = mgr->AddSkidMark({1, 0, 3}, kUp, 0.5f, 0.3f, b, 1);
  for (int i = 0; i < 6; ++i) {
    a = mgr->AddSkidMark({1 + 0.5f * i, 0, 0}, kUp, 0.5f, 0.3f, a, 0);
    b = mgr->AddSkidMark({1 + 0.5f * i, 0, 3}, kUp, 0.5f, 0.3f, b, 1);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
  }
  // Per wheel, each strip grows on its own ground.
  int ga = -1, gb = -1;
  a = b = -1;
  for (int i = 0; i < 6; ++i) {
    a = mgr->AddSkidMark({1 + 0.5f * i, 0, 0}, kUp, 0.5f, 0.3f, a, 0, ga);
    b = mgr->AddSkidMark({1 + 0.5f * i, 0, 3}, kUp, 0.5f, 0.3f, b, 1, gb);
  }
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(mgr->lastIndices[0], 5);
  // A wheel rolling onto another ground starts a new strip there, not a link into the other ground's ring.
  int moved = mgr->AddSkidMark({5, 0, 0}, kUp, 0.5f, 0.3f, a, 1, ga);
  EXPECT_EQ(moved, 6);
  EXPECT_EQ(mgr->groundSkidmarks[1]->skidmarks[6].lastIndex, -1);
  t.Frames(1);
  EXPECT_EQ(QuadsOf(mgr->groundSkidmarks[0].get()), 5u);
  mgr->CleanSkidmarks(1);
  t.Frames(1);
  EXPECT_EQ(QuadsOf(mgr->groundSkidmarks[1].get()), 0u);
  EXPECT_EQ(QuadsOf(mgr->groundSkidmarks[0].get()), 5u);
}

TEST(Skidmarks, BackgroundBuildUsesASnapshotAndRecoversWhenThePoolFails) {
  Marks m;
  VEKO_SceneManager* registry = VEKO_SceneManager::Instance();
  registry->mutlithreadingSupported = true;
  int last = m.Strip(50);
  m.t.Frames(1);  // starts the build of 49 quads
  ASSERT_TRUE(m.marks->drawing);
  // Sections laid while it runs neither tear it nor get lost: they are drawn after it.
  for (int i = 0; i < 200; ++i) last = m.marks->AddSkidMark({30.0f + 0.5f * i, 0, 5}, kUp, 0.8f, 0.3f, last);
  for (int i = 0; i < 5000 && (m.marks->drawing || m.marks->updated); ++i) {
    m.marks->LateUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(m.marks->drawing);
  EXPECT_EQ(QuadsOf(m.marks), 249u);
  EXPECT_EQ(m.marks->mesh->vertexCount(), 4 * 249);

  // A pool that runs nothing: the flag is cleared and the marks are built on the main loop.
  engine::ThreadPool dead(1);
  dead.Shutdown();
  m.Strip(3, 0.5f, 300);
  m.marks->updated = false;  // as the frame step does before it starts a build
  m.marks->Draw(dead);
  m.marks->LateUpdate();
  EXPECT_FALSE(m.marks->drawing);
  EXPECT_EQ(QuadsOf(m.marks), 251u);

  // Destroyed mid-build: the build is cancelled and nothing touches the mesh.
  m.marks->Draw();
  m.t.world.Destroy(&m.marks->sceneObject());
  m.t.Frames(3);
  registry->mutlithreadingSupported = false;
}

// A real car on the test ground: a fast handbrake turn lays skid-mark quads on the asphalt.
TEST(Skidmarks, HandbrakeTurnLeavesQuads) {
  VekoWorld t;
  VEKO_Input* in = SlideAHatchback(t);
  ASSERT_TRUE(in) << "the hatchback did not reach 60 km/h";
  const float dt = 1.0f / 60;
  t.world.Run(90, dt);
  VEKO_SkidmarksManager* mgr = VEKO_SkidmarksManager::Instance();
  ASSERT_TRUE(mgr);
  EXPECT_GT(GroundQuads(*mgr), 10u);
  in->OverrideInputs(VEKO_Inputs(0, 1, 0, 0, 0, 0, {}));
  t.world.Run(180, dt);
  VEKO::CleanSkidmarks();
  t.world.Run(10, dt);
  EXPECT_EQ(GroundQuads(*mgr), 0u);
}

// A wheel keeps the scene's manager while it lives: one destroyed in the middle of a slide is replaced, and the
// sliding wheels lay their marks in the new one.
TEST(Skidmarks, MarksGoOnInTheManagerThatReplacesADestroyedOne) {
  VekoWorld t;
  VEKO_Input* in = SlideAHatchback(t);
  ASSERT_TRUE(in) << "the hatchback did not reach 60 km/h";
  const float dt = 1.0f / 60;
  t.world.Run(30, dt);
  VEKO_SkidmarksManager* first = VEKO_SkidmarksManager::Instance();
  ASSERT_TRUE(first);
  const uint64_t firstId = first->instanceId();
  ASSERT_GT(GroundQuads(*first), 0u);
  t.world.Destroy(&first->sceneObject());
  t.world.Run(60, dt);
  VEKO_SkidmarksManager* second = VEKO_SkidmarksManager::Instance();
  ASSERT_TRUE(second);
  EXPECT_NE(second->instanceId(), firstId);
  EXPECT_GT(GroundQuads(*second), 0u);
}

// Frame by frame the mesh grows by the new sections only; whatever it went through (strips, a jump, a second
// strip starting, a clean, the ring coming round), it holds what one whole build of the ring gives, bounds too.
TEST(Skidmarks, MeshGrownFrameByFrameMatchesAWholeBuild) {
  for (bool threaded : {false, true}) {
    Marks m(64);
    VEKO_SceneManager::Instance()->mutlithreadingSupported = threaded;
    auto Same = [&](const char* when) {
      for (int i = 0; i < 3 && (m.marks->drawing || m.marks->updated); ++i) m.t.Frames(1);
      VEKO_Skidmarks::MeshArrays whole;
      VEKO_Skidmarks::BuildMeshArrays(m.marks->skidmarks, m.marks->markCount, m.marks->maxMarks, whole);
      const engine::Mesh& mesh = *m.marks->mesh;
      SCOPED_TRACE(std::string(when) + (threaded ? " (threaded)" : ""));
      ASSERT_EQ(mesh.vertices(), whole.vertices);
      EXPECT_EQ(mesh.GetTriangles(0), whole.triangles);
      ASSERT_EQ(mesh.colors().size(), whole.colors.size());
      for (size_t i = 0; i < whole.colors.size(); ++i) EXPECT_EQ(mesh.colors()[i].a, whole.colors[i].a);
      EXPECT_EQ(mesh.tangents().size(), whole.tangents.size());
      engine::Mesh fresh;
      fresh.SetVertices(whole.vertices);
      fresh.SetTriangles(whole.triangles);
      if (m.marks->markCount < m.marks->maxMarks) {
        EXPECT_LT(Vector3::Distance(mesh.bounds().min(), fresh.bounds().min()), 1e-4f);
        EXPECT_LT(Vector3::Distance(mesh.bounds().max(), fresh.bounds().max()), 1e-4f);
      } else {  // a ring rewritten quad by quad only grows its bounds: they hold every quad drawn
        const Vector3 lo = fresh.bounds().min() - mesh.bounds().min(), hi = mesh.bounds().max() - fresh.bounds().max();
        EXPECT_GE(std::min({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}), -1e-4f);
      }
    };
    int a = -1, b = -1;
    for (int f = 0; f < 12; ++f) {  // two wheels, a section each per frame
      a = m.marks->AddSkidMark({1 + 0.5f * f, 0, 5}, kUp, 0.6f, 0.3f, a);
      b = m.marks->AddSkidMark({1 + 0.5f * f, 0, 7}, kUp, 0.9f, 0.3f, b);
      m.t.Frames(1);
    }
    Same("two strips");
    a = m.marks->AddSkidMark({40, 0, 5}, kUp, 0.6f, 0.3f, a);  // a jump: an empty quad
    int c = m.marks->AddSkidMark({3, 0, 20}, kUp, 0.5f, 0.3f, -1);
    m.t.Frames(1);
    Same("a jump and a new strip");
    // A second section off the start of a drawn strip turns that start's edges: drawn quads change.
    m.marks->AddSkidMark({3, 0, 21}, kUp, 0.5f, 0.3f, c);
    m.t.Frames(1);
    m.marks->AddSkidMark({4, 0, 20}, kUp, 0.5f, 0.3f, c);
    m.t.Frames(1);
    Same("a strip start turned");
    m.marks->Clean();
    m.t.Frames(1);
    int start = -1;
    for (int f = 0; f < 80; ++f) {  // past the ring: old sections drop out
      a = m.marks->AddSkidMark({1 + 0.5f * f, 0, 9}, kUp, 0.7f, 0.3f, f == 0 ? -1 : a);
      // Every rebuild reads the ring as it stands, however few sections changed since the last one.
      if (f == 70 || f == 71)  // a strip start whose edges the next section turns
        c = m.marks->AddSkidMark({3, 0, static_cast<float>(f - 40)}, kUp, 0.5f, 0.3f, f == 70 ? -1 : c);
      if (f == 70) start = c;
      // A second section off that start turns its edges again: the quad already drawn from it changes.
      if (f == 73) m.marks->AddSkidMark({4, 0, 30}, kUp, 0.5f, 0.3f, start);
      m.t.Frames(1);
      if (f == 66 || f == 71 || f == 74 || f == 75) Same("round the ring");
    }
    Same("after a clean and round the ring");
    VEKO_SceneManager::Instance()->mutlithreadingSupported = false;
  }
}

// Round and round a ring, every frame's rewrite against a whole build: wheels that lay a few sections a frame
// or a burst of many, jump, start strips, join a section another strip already joins, or join one the ring
// has long overwritten.
TEST(Skidmarks, RingRewrittenFrameByFrameMatchesAWholeBuild) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "main loop");
    Marks m(256);
    VEKO_SceneManager::Instance()->mutlithreadingSupported = threaded;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % n;
    };
    int last[4] = {-1, -1, -1, -1};
    float x[4] = {0, 0, 0, 0};
    for (int f = 0; f < 700; ++f) {
      const int burst = f % 97 == 50 ? 60 : 1;  // now and then far more sections in one frame than usual
      for (int b = 0; b < burst; ++b)
        for (int w = 0; w < 4; ++w) {
          if (next(4) == 0) continue;  // this wheel grips this frame
          int from = last[w];
          switch (next(40)) {
            case 0: from = -1; break;                                     // a new strip
            case 1: x[w] += 30; break;                                    // a jump: an empty quad
            case 2: from = last[(w + 1) % 4]; break;                      // joins what another strip joins
            case 3: from = std::max(m.marks->markCount - 300, 0); break;  // joins an overwritten section
            default: break;
          }
          x[w] += 0.5f;
          last[w] = m.marks->AddSkidMark({x[w], 0, 3.0f * static_cast<float>(w)}, kUp, 0.2f * static_cast<float>(w + 1),
                                         0.3f, from);
        }
      m.t.Frames(1);
      if (m.marks->markCount < m.marks->maxMarks) continue;
      for (int i = 0; i < 3 && (m.marks->drawing || m.marks->updated); ++i) m.t.Frames(1);
      VEKO_Skidmarks::MeshArrays whole;
      VEKO_Skidmarks::BuildMeshArrays(m.marks->skidmarks, m.marks->markCount, m.marks->maxMarks, whole);
      const engine::Mesh& mesh = *m.marks->mesh;
      SCOPED_TRACE(f);
      ASSERT_EQ(mesh.vertices(), whole.vertices);
      ASSERT_EQ(mesh.normals(), whole.normals);
      ASSERT_EQ(mesh.tangents(), whole.tangents);
      ASSERT_EQ(mesh.colors(), whole.colors);
    }
    VEKO_SceneManager::Instance()->mutlithreadingSupported = false;
  }
}
