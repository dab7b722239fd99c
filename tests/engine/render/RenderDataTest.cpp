// Rendering state without a GPU: meshes, filters, material instances, particles, cameras, quality, textures.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>
#include <limits>

#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Font.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Gives each test a world and a 200 x 100 screen, so cameras have an aspect of 2 and the expected
// screen positions can be worked out by hand.
class RenderData : public WorldTest {
 protected:
  // Null is accepted for the mesh or the material. Some tests pass it on purpose to see that such
  // an object is not drawn.
  SceneObject& MeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(pos);
    o.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
    return o;
  }
  // The camera is left unrotated, looking along +z, so an object's depth is its z minus the
  // camera's z.
  Camera& MakeCamera(Vector3 pos, float fov = 60) {
    SceneObject& o = world.CreateObject("Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(pos);
    Camera& c = o.AddComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }
  void SetUp() override { Screen::SetSize(200, 100); }
};

std::vector<uint8_t> EncodePng(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
  std::vector<uint8_t> out;
  // The writer hands over its output through this callback, which appends, so the result is
  // complete however many pieces it arrives in.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

}  // namespace

TEST_F(RenderData, BoxNormalsPointOutwardAndRecalculationKeepsThem) {
  auto box = MeshBuilder::MakeBox({2, 2, 2});
  // Four vertices for each of the six faces. With only eight shared corners, recalculating would
  // blend the normals of three faces and the comparison below would fail.
  ASSERT_EQ(box->vertexCount(), 24);
  auto original = box->normals();
  box->RecalculateNormals();
  for (int i = 0; i < box->vertexCount(); ++i) {
    const Vector3 n = box->normals()[static_cast<size_t>(i)];
    // The box is centred on the origin, so an outward normal points the same way as its vertex:
    // for a side of 2 the product is 1, and it would be -1 for an inward one.
    EXPECT_GT(Vector3::Dot(n, box->vertices()[static_cast<size_t>(i)]), 0.0f) << "vertex " << i;
    EXPECT_TRUE(n == original[static_cast<size_t>(i)]) << "vertex " << i;
  }
  EXPECT_TRUE(box->bounds().size() == Vector3(2, 2, 2));
}

TEST_F(RenderData, BoundsFollowVerticesOnlyWhenRecalculated) {
  auto m = MeshBuilder::MakeQuad();
  auto v = m->vertices();
  for (auto& p : v) p = p * 4.0f;
  // Setting vertices leaves the bounds as they were. Code that moves vertices has to recalculate
  // them itself, or culling works with the old box.
  m->SetVertices(v);
  EXPECT_TRUE(m->bounds().size() == Vector3(1, 1, 0));
  m->RecalculateBounds();
  EXPECT_TRUE(m->bounds().size() == Vector3(4, 4, 0));
  m->Clear();
  EXPECT_EQ(m->vertexCount(), 0);
  EXPECT_TRUE(m->triangles().empty());
}

TEST_F(RenderData, TrianglesOutsideTheVerticesAreRefused) {
  auto m = MeshBuilder::MakeQuad();
  const auto before = m->triangles();
  // The quad has four vertices, so 4 is the first index past them. The last list is in range but
  // is not a whole number of triangles.
  struct Case {
    std::vector<int> tris;
  } cases[] = {{{0, 1, 4}}, {{0, 1, -1}}, {{0, 1}}};
  for (const auto& c : cases) {
    EXPECT_FALSE(m->SetTriangles(c.tris));
    // A refused list must not replace the old one, even in part.
    EXPECT_EQ(m->triangles(), before);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "triangle"));
}

// Moving vertices keeps the layout stamp, so the GPU copy is rewritten in place; a new vertex count or new
// index lists move it and the buffers are laid out again.
TEST_F(RenderData, LayoutStampMovesOnlyWithTopology) {
  // Cloned because the built-in cube is shared, and edits to it would reach other users of the
  // mesh.
  auto mesh = MeshBuilder::BuiltIn("Cube")->Clone();
  const uint64_t layout = mesh->topologyVersion(), version = mesh->version();
  auto v = mesh->vertices();
  v[0].x += 0.1f;
  mesh->SetVertices(v);
  mesh->RecalculateNormals();
  EXPECT_GT(mesh->version(), version);
  EXPECT_EQ(mesh->topologyVersion(), layout);
  v.push_back({});
  mesh->SetVertices(v);
  EXPECT_GT(mesh->topologyVersion(), layout);
  const uint64_t grown = mesh->topologyVersion();
  // The index list is the same as before, yet setting it still moves the stamp: the mesh does not
  // compare contents.
  mesh->SetTriangles(mesh->GetTriangles(0), 0);
  EXPECT_GT(mesh->topologyVersion(), grown);
}

TEST_F(RenderData, MeshFilterCopiesTheSharedMeshOnFirstUse) {
  auto shared = MeshBuilder::MakeBox();
  SceneObject& a = MeshObject("A", shared, nullptr, {});
  SceneObject& b = MeshObject("B", shared, nullptr, {});
  auto& fa = *a.GetComponent<MeshFilter>();
  // Calling mesh() is what makes the private copy, while sharedMesh() returns the common one. Code
  // that only reads should use the latter to avoid a copy.
  auto own = fa.mesh();
  EXPECT_NE(own.get(), shared.get());
  EXPECT_EQ(fa.mesh().get(), own.get()) << "the copy is made once";
  auto v = own->vertices();
  v[0] = {9, 9, 9};
  own->SetVertices(v);
  EXPECT_FALSE(shared->vertices()[0] == Vector3(9, 9, 9));
  // B never asked for its own mesh, so it still points at the shared one after A's edit.
  EXPECT_EQ(b.GetComponent<MeshFilter>()->sharedMesh().get(), shared.get());
}

TEST_F(RenderData, MaterialInstancesArePerRendererAndPerSlot) {
  auto body = std::make_shared<Material>();
  body->SetColor("_DiffuseColor", Color::white());
  auto glass = std::make_shared<Material>();
  SceneObject& a = MeshObject("A", MeshBuilder::MakeBox(), nullptr, {});
  SceneObject& b = MeshObject("B", MeshBuilder::MakeBox(), nullptr, {});
  auto& ra = *a.GetComponent<MeshRenderer>();
  auto& rb = *b.GetComponent<MeshRenderer>();
  // `body` sits in slot 1 of A and slot 0 of B. That way an instance made for the wrong slot shows
  // up on A, and one leaking to another renderer shows up on B.
  ra.SetSharedMaterials({glass, body});
  rb.SetSharedMaterials({body});

  auto inst = ra.MaterialInstance(1);
  ASSERT_TRUE(inst);
  EXPECT_NE(inst.get(), body.get());
  EXPECT_EQ(ra.MaterialInstance(1).get(), inst.get());
  EXPECT_EQ(ra.sharedMaterials()[0].get(), glass.get()) << "other slots stay shared";
  inst->SetColor("_DiffuseColor", Color::red());
  inst->EnableKeyword("_EMISSION");
  // The instance is red and glowing by now. The material it came from must show neither change,
  // because B still draws with it.
  EXPECT_TRUE(body->GetColor("_DiffuseColor") == Color::white());
  EXPECT_FALSE(body->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(rb.sharedMaterial().get(), body.get());

  // A has slots 0 and 1, so 2 is the first one past the end: the result is null with a warning,
  // and no slot is added.
  EXPECT_EQ(ra.MaterialInstance(2), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no material slot 2"));
}

TEST_F(RenderData, APaintedSlotNamesItsSourceAndACopyStartsFromIt) {
  Assets::SetRoot(testing_support::SourceAssets());
  auto body = Assets::Load<Material>("Box");
  ASSERT_TRUE(body);
  SceneObject& a = MeshObject("A", MeshBuilder::MakeBox(), body, {});
  auto& ra = *a.GetComponent<MeshRenderer>();
  EXPECT_EQ(ra.sourceMaterial(0), body);
  ra.MaterialInstance(0)->SetColor("_Color", Color::blue());
  // The slot now holds a painted instance, but it still remembers the asset the instance was made
  // from.
  EXPECT_EQ(ra.sourceMaterial(0), body);
  EXPECT_EQ(ra.sourceMaterial(3), nullptr);

  SceneObject* copy = world.Instantiate(a);
  ASSERT_TRUE(copy);
  auto& rc = *copy->GetComponent<MeshRenderer>();
  // Instantiating goes back to the source material and not to the blue instance, so painting
  // either object later leaves the other alone.
  EXPECT_EQ(rc.sharedMaterials()[0], body) << "the copy is not tied to the first car's paint";
  EXPECT_FALSE(rc.isInstanced(0));
}

TEST_F(RenderData, MaterialPropertiesAndKeywords) {
  Material m;
  // A colour that was never set reads as clear, without an error.
  EXPECT_TRUE(m.GetColor("_EmissionColor") == Color::clear());
  m.SetFloat("_BlurIntensity", 0.4f);
  m.SetColor("_EmissionColor", Color{2, 1, 0, 1});
  EXPECT_FLOAT_EQ(m.GetFloat("_BlurIntensity"), 0.4f);
  EXPECT_TRUE(m.emission() == Color::black()) << "emission needs the keyword";
  m.EnableKeyword("_EMISSION");
  // Enabled twice on purpose: the keyword is stored once, so a single disable is enough to remove
  // it.
  m.EnableKeyword("_EMISSION");
  EXPECT_EQ(m.keywords.size(), 1u);
  EXPECT_TRUE(m.emission() == Color(2, 1, 0, 1));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(RenderData, ParticlesEmitAtTheirRateAndStopLetsThemFinish) {
  SceneObject& o = world.CreateObject("Smoke");
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.main.startLifetime = 1;
  ps.emission.rateOverTime = 20;
  ps.Play();
  // 20 particles a second for 0.5 s makes about 10, and none has reached its 1 s lifetime yet. The
  // tolerance of 1 allows for where the first one falls within a step.
  for (int i = 0; i < 25; ++i) ps.Simulate(0.02f);  // 0.5 s
  EXPECT_NEAR(ps.particleCount(), 10, 1);
  EXPECT_TRUE(ps.isPlaying());

  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  const int live = ps.particleCount();
  // The oldest particle is at most 0.6 s old after this step, so a change in the count could only
  // come from new or wrongly dropped particles.
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), live) << "stopping emits no more but keeps the live ones";
  // Now even the youngest is past 1 s. isStopped() is checked only once the last particle has
  // gone.
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());

  ps.Emit(7);
  EXPECT_EQ(ps.particleCount(), 7) << "Emit works while stopped";
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderData, ParticleLimitsDisabledEmissionAndOneShotEnd) {
  SceneObject& o = world.CreateObject("Sparks");
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.main.maxParticles = 5;
  // Emit obeys the cap as well: of the 50 asked for, 5 are made.
  ps.Emit(50);
  EXPECT_EQ(ps.particleCount(), 5);
  ps.Clear();

  ps.emission.enabled = false;
  ps.Play();
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying()) << "a system with emission off still plays";
  ps.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);

  ps.emission.enabled = true;
  ps.main.loop = false;
  ps.main.duration = 0.5f;
  // The cap is raised out of the way, or the earlier limit of 5 would give the expected count by
  // itself.
  ps.main.maxParticles = 1000;
  ps.emission.SetRateOverTimeMultiplier(10);
  ps.Play();
  // The run lasts 1 s, twice the duration. At 10 a second only the first 0.5 s may emit, which
  // gives about 5; a system that kept looping would reach about 10.
  for (int i = 0; i < 50; ++i) ps.Simulate(0.02f);
  EXPECT_FALSE(ps.isPlaying()) << "a one-shot system ends after its duration";
  EXPECT_NEAR(ps.particleCount(), 5, 1);
}

TEST_F(RenderData, RateOverDistanceEmitsAsTheEmitterMoves) {
  SceneObject& o = world.CreateObject("Dust");
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.emission.rateOverTime = 0;
  ps.emission.rateOverDistance = 2;
  ps.Play();
  // One step at rest first, so the moves below are measured from the origin. Then 10 moves of 1
  // unit at 2 particles per unit give 20.
  ps.Simulate(0.02f);
  for (int i = 1; i <= 10; ++i) {
    o.transform().SetPosition({static_cast<float>(i), 0, 0});
    ps.Simulate(0.02f);
  }
  EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(RenderData, CameraConvertsBetweenWorldAndScreen) {
  Camera& cam = MakeCamera({0, 0, 0}, 90);  // 200 x 100 screen, aspect 2
  EXPECT_EQ(Camera::main(), &cam);
  // With a 90 degree field of view the half height equals the depth. At depth 10 the view spans 20
  // to each side and 10 up and down, so x = 20 lands on the right edge at 200 and y = -10 on the
  // bottom at 0. The z of a screen point is its depth in world units.
  struct Case {
    Vector3 world, screen;
  } cases[] = {
      {{0, 0, 10}, {100, 50, 10}},
      {{20, 0, 10}, {200, 50, 10}},  // half width = tan(45°) * aspect * depth
      {{0, -10, 10}, {100, 0, 10}},
      {{0, 0, -5}, {100, 50, -5}},  // behind: negative depth
  };
  for (const auto& c : cases) {
    const Vector3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
  }
  // Checked by a round trip: converting to the world and back must give the same pixel, which
  // holds only if the two conversions use the same projection.
  const Vector3 back = cam.ScreenToWorldPoint({150, 75, 8});
  const Vector3 again = cam.WorldToScreenPoint(back);
  EXPECT_NEAR(again.x, 150, 1e-3f);
  EXPECT_NEAR(again.y, 75, 1e-3f);
  const auto ray = cam.ScreenPointToRay({100, 50, 0});
  EXPECT_TRUE(ray.direction == Vector3::forward());

  cam.orthographic = true;
  // The orthographic size is half the view height, so the half width is 5 * 2 = 10, and the point
  // (10, 5) is the top right corner, (1, 1) in viewport units.
  cam.orthographicSize = 5;
  const Vector3 o = cam.WorldToViewportPoint({10, 5, 3});
  EXPECT_NEAR(o.x, 1, 1e-4f);
  EXPECT_NEAR(o.y, 1, 1e-4f);

  // A disabled camera no longer counts as the main one, so callers of Camera::main() must be ready
  // for null.
  cam.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderData, QualityLevelsRefuseUnknownLevels) {
  // The quality level is static and outlives a test, so it is reset here and again at the end to
  // keep tests independent of their order.
  QualitySettings::ResetToDefaults();
  int raised = -1;
  auto id = QualitySettings::changed().Add([&](int l) { raised = l; });
  EXPECT_GE(QualitySettings::names().size(), 4u);
  QualitySettings::SetQualityLevel(1, false);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_FALSE(QualitySettings::lastChangeWasExpensive());
  EXPECT_EQ(raised, 1);
  // A level that does not exist is refused with a warning and the current one stays. It is not
  // clamped to the highest.
  QualitySettings::SetQualityLevel(99);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Quality level 99"));
  // The handler refers to the local `raised`, and the event lives on after this test. Left in
  // place, it would write to a dead variable at the next change.
  QualitySettings::changed().Remove(id);
  QualitySettings::ResetToDefaults();
}

TEST_F(RenderData, MalformedImagesAreRefused) {
  const auto png = EncodePng(4, 3);
  Texture2D tex;
  ASSERT_TRUE(tex.LoadImage(png));
  EXPECT_EQ(tex.width(), 4);
  EXPECT_EQ(tex.height(), 3);

  // The four bad inputs fail in different ways: data that stops early, bytes of no known format, a
  // header that lies about the width, and a tiny file that declares a very large image.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> garbage(64, 0x5A);
  std::vector<uint8_t> huge = png;
  // The signature, chunk length and chunk name take the first 16 bytes, so the width starts here.
  // The change turns 4 into 0x7F000004, over two billion pixels.
  huge[16] = 0x7F;  // IHDR width's high byte: a forged size
  // Run-length targa header declaring 6168x6168 pixels, then 94 bytes of runs.
  std::vector<uint8_t> bomb = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x18, 0x18, 0x18, 32, 0};
  // 6168 x 6168 pixels of 4 bytes would need about 152 MB, asked for by a file of 112 bytes.
  bomb.resize(112, 0xFF);
  for (const auto* bad : {&truncated, &garbage, &huge, &bomb}) {
    EXPECT_FALSE(tex.LoadImage(*bad));
    EXPECT_EQ(tex.width(), 4) << "the texture keeps its old image";
  }
  // An empty buffer is refused like any other bad image.
  EXPECT_FALSE(tex.LoadImage({}));
}

TEST_F(RenderData, MissingMeshLogsOnceAndDrawsNothing) {
  auto missing = Assets::Load<Mesh>("meshes_that_do_not_exist");
  EXPECT_EQ(missing, nullptr);
  // The second request for the same missing name fails as well but must stay quiet, so code asking
  // every frame does not flood the log.
  Assets::Load<Mesh>("meshes_that_do_not_exist");
  EXPECT_EQ(log.Count("meshes_that_do_not_exist"), 1);
  EXPECT_TRUE(Assets::Load<Mesh>("Cube"));

  Camera& cam = MakeCamera({0, 0, -5});
  auto mat = std::make_shared<Material>();
  // The object has a material and a renderer but a null mesh. The frame builder has to pass over
  // it without reading it.
  MeshObject("Ghost", missing, mat, {});
  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  EXPECT_TRUE(f.opaque.empty());
}

TEST_F(RenderData, FrameBuilderCullsSortsAndSplitsByQueue) {
  Camera& cam = MakeCamera({0, 0, -10});
  auto opaque = std::make_shared<Material>();
  auto glass = std::make_shared<Material>("Transparent");
  glass->renderQueue = 3000;
  auto box = MeshBuilder::MakeBox();
  MeshObject("Front", box, opaque, {0, 0, 0});
  MeshObject("Behind", box, opaque, {0, 0, -20});
  MeshObject("NearGlass", box, glass, {0, 0, -5});
  MeshObject("FarGlass", box, glass, {0, 0, 20});
  SceneObject& hidden = MeshObject("OtherLayer", box, opaque, {1, 0, 0});
  hidden.SetLayer(8);
  // All layers except 8, the one just given to the object.
  cam.cullingMask = LayerMask::Everything().value & ~LayerMask::Of(8).value;
  MeshObject("NoMaterial", box, nullptr, {2, 0, 0});

  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  ASSERT_EQ(f.opaque.size(), 1u);
  // Only the box behind the camera counts as culled. The one on the masked layer and the one
  // without a material are left out without being counted.
  EXPECT_EQ(f.culled, 1);
  ASSERT_EQ(f.blended.size(), 2u);
  // The camera is at z = -10, so the glass at z = 20 is 30 away and comes before the one 5 away.
  // In the other order the near pane would be blended first and the far one laid over it.
  EXPECT_GT(f.blended[0].distance, f.blended[1].distance) << "blended draws back to front";
}

TEST_F(RenderData, OpaqueDrawsAtOneDepthKeepTheirOrderWhereverTheHeapPutsThem) {
  // Two materials where the newer one sits at the lower address: a freed block is handed out again.
  std::vector<std::shared_ptr<Material>> made;
  for (int i = 0; i < 8; ++i) made.push_back(std::make_shared<Material>());
  // Freeing the first four blocks gives the allocator room to place later materials below earlier
  // ones in memory.
  made.erase(made.begin(), made.begin() + 4);
  for (int i = 0; i < 4; ++i) made.push_back(std::make_shared<Material>());
  std::shared_ptr<Material> older, newer;
  for (auto& a : made)
    for (auto& b : made)
      if (a->instanceId() < b->instanceId() && b.get() < a.get()) older = a, newer = b;
  // Whether such a pair turns up depends on the allocator, so its absence is a skip and not a
  // failure.
  if (!older) GTEST_SKIP() << "the allocator handed out no lower block";

  Camera& cam = MakeCamera({0, 0, -10});
  auto box = MeshBuilder::MakeBox();
  // The newer material has the lower address and its object is also created first. Sorting by
  // pointer or by creation of the objects would put it in front, so only an order by material id
  // passes.
  MeshObject("Newer", box, newer, {0, 0, 0});
  MeshObject("Older", box, older, {0, 0, 0});
  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  ASSERT_EQ(f.opaque.size(), 2u);
  EXPECT_EQ(f.opaque[0].material, older.get()) << "same depth: the older material draws first";
}

TEST_F(RenderData, DefaultFontMeasuresLines) {
  auto font = Font::Default();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed at " << Font::kDefaultPath;
  // Width is that of the widest line and height grows with the number of lines, so "AB\nA" is as
  // wide as "AB" and twice as high.
  const Vector2 a = font->MeasureText("A", 20), ab = font->MeasureText("AB", 20), two = font->MeasureText("AB\nA", 20);
  EXPECT_GT(ab.x, a.x);
  EXPECT_FLOAT_EQ(two.x, ab.x);
  EXPECT_NEAR(two.y, 2 * ab.y, 1e-3f);
  EXPECT_NEAR(font->MeasureText("AB", 40).x, 2 * ab.x, 1e-3f);
  // C3 A9 is a valid pair and decodes to one character. FF can never start one and becomes U+FFFD,
  // and the sequence E2 82, cut off by the end of the text, gives one U+FFFD for each byte. The
  // literal is split because a 'b' straight after \xFF would be read as part of the hex escape.
  const std::u32string decoded = Font::DecodeUtf8(
      "a\xC3\xA9\xFF"
      "b\xE2\x82");
  EXPECT_EQ(decoded, std::u32string(U"a\u00E9\uFFFDb\uFFFD\uFFFD"));
}

TEST_F(RenderData, CanvasListsDrawBySortOrderAndClearEachFrame) {
  auto& lists = CanvasDrawList::Frame(world);
  // Submitted in the order 10, -1, 0, so neither the order of submission nor its reverse would
  // pass for the sorted one.
  lists.Submit("Top", 10).quads.push_back(CanvasDrawList::Quad::FromRect({0, 0, 5, 5}));
  lists.Submit("Bottom", -1);
  lists.Submit("Middle", 0);
  auto order = lists.Ordered();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->name, "Bottom");
  EXPECT_EQ(order[2]->name, "Top");
  EXPECT_EQ(lists.quadCount(), 1u);
  // Stepping the world empties the lists, so whatever wants to be drawn has to submit again each
  // frame.
  world.Step(0.02f);
  EXPECT_EQ(lists.quadCount(), 0u);
}

namespace {

// The lights the frame's grid cell under (x, z) lists, as indices into the point and spot lights.
std::vector<uint32_t> LightsInCell(const FrameBuilder::Frame& f, float x, float z) {
  // A negative cell means the point is outside the grid, where no light is listed.
  const int c = f.lightGrid.Cell(x, z);
  if (c < 0) return {};
  // One word describes a cell: the low 8 bits are the number of lights and the rest is where they
  // start in `indices`. 0x503, for example, means 3 lights starting at entry 5.
  const uint32_t word = f.lightGrid.cells[static_cast<size_t>(c)];
  std::vector<uint32_t> out;
  for (uint32_t k = 0; k < (word & 0xFF); ++k) out.push_back(f.lightGrid.indices[(word >> 8) + k]);
  return out;
}

}  // namespace

TEST_F(RenderData, ManyPointLightsAreBinnedIntoTheCellsTheyReach) {
  Camera& cam = MakeCamera({0, 20, -60});
  cam.transform().SetEulerAngles({20, 0, 0});
  cam.farClipPlane = 500;
  // A street of 40 lamps 10 m apart, far more than a fixed light array holds.
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = world.CreateObject("Lamp");
    o.transform().SetPosition({0, 5, static_cast<float>(i) * 10.0f});
    Light& l = o.AddComponent<Light>();
    l.range = 6;
  }
  // Its reach of 6 m ends far behind the camera at z = -60, so it cannot light anything in view.
  SceneObject& behind = world.CreateObject("Behind");
  behind.transform().SetPosition({0, 5, -200});
  behind.AddComponent<Light>().range = 6;
  SceneObject& moon = world.CreateObject("Moon");
  moon.transform().SetEulerAngles({40, 0, 0});
  moon.AddComponent<Light>().type = Light::Type::Directional;

  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  EXPECT_EQ(f.directionalCount, 1);
  ASSERT_EQ(f.lights.size(), 41u) << "the light out of view is left out";
  EXPECT_TRUE(f.lights[0].directional);
  // The first, a middle and the last lamp, so an offset that grows along the street would be
  // noticed.
  for (int i : {0, 17, 39}) {
    const float z = static_cast<float>(i) * 10.0f;
    const auto in = LightsInCell(f, 0.5f, z + 0.5f);
    const bool listed = std::any_of(in.begin(), in.end(), [&](uint32_t k) {
      // Cell entries count from the first point or spot light, while f.lights starts with the
      // directional ones. Without adding directionalCount, each lookup would land one light too
      // early here.
      return std::fabs(f.lights[static_cast<size_t>(f.directionalCount) + k].position.z - z) < 0.01f;
    });
    EXPECT_TRUE(listed) << "lamp " << i << " missing from the cell under it";
    EXPECT_LE(in.size(), 3u) << "a cell lists only the lamps that reach it";
  }
  EXPECT_TRUE(LightsInCell(f, 30, 100).empty()) << "no lamp reaches 30 m off the street";
  EXPECT_EQ(f.lightGrid.Cell(-1000, 0), -1);
}

TEST_F(RenderData, CrowdedCellsKeepTheNearestLightsUpToTheirLimit) {
  Camera& cam = MakeCamera({0, 2, -10});
  for (int i = 0; i < FrameBuilder::kMaxLightsPerCell + 8; ++i) {
    SceneObject& o = world.CreateObject("Siren");
    // Height and depth are the same for all and x grows from 0, the camera's own x, so each siren
    // is a little farther from the camera than the one before.
    o.transform().SetPosition({0.1f * static_cast<float>(i), 1, 5});
    o.AddComponent<Light>().range = 10;
  }
  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  // All the sirens reach this cell, 8 more than it can hold. The ones dropped must be the
  // farthest, which are those with the highest indices.
  const auto in = LightsInCell(f, 0.5f, 5);
  ASSERT_EQ(in.size(), static_cast<size_t>(FrameBuilder::kMaxLightsPerCell));
  for (uint32_t k : in) EXPECT_LT(k, static_cast<uint32_t>(FrameBuilder::kMaxLightsPerCell)) << "nearest first";
}

TEST_F(RenderData, SmallPropsFadeOutByDistanceAndOnlyCastersFillTheShadowView) {
  Camera& cam = MakeCamera({0, 2, -10});
  cam.farClipPlane = 1000;
  auto mat = std::make_shared<Material>();
  auto box = MeshBuilder::MakeBox();
  // Twenty units from the camera, well within its limit of 60. The far cone is 210 away and over
  // it, while the tower behind that has no limit set and stays.
  MeshObject("NearCone", box, mat, {0, 0, 10}).GetComponent<MeshRenderer>()->maxDrawDistance = 60;
  MeshObject("FarCone", box, mat, {0, 0, 200}).GetComponent<MeshRenderer>()->maxDrawDistance = 60;
  MeshObject("FarTower", box, mat, {0, 0, 210});
  MeshObject("Decal", box, mat, {2, 0, 5}).GetComponent<MeshRenderer>()->castShadows = false;
  SceneObject& moon = world.CreateObject("Moon");
  moon.transform().SetEulerAngles({50, 30, 0});
  Light& l = moon.AddComponent<Light>();
  l.type = Light::Type::Directional;

  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  EXPECT_EQ(f.opaque.size(), 3u);
  EXPECT_EQ(f.culled, 1) << "the far cone is past its draw distance";
  // The directional light has not been given shadows yet. It gets them below, and the second build
  // into the same frame must pick that up.
  EXPECT_FALSE(f.shadow.enabled) << "a light without shadows makes no shadow map";

  l.shadows = Light::Shadows::Soft;
  l.shadowStrength = 0.7f;
  FrameBuilder::Build(world, cam, f);
  ASSERT_TRUE(f.shadow.enabled);
  EXPECT_FLOAT_EQ(f.shadow.strength, 0.7f);
  // The near cone casts; the decal does not, and the far tower lies outside the shadowed area.
  ASSERT_EQ(f.shadow.casters.size(), 1u);
  // The model matrix takes the local origin to the object's position, so z = 10 shows that the one
  // caster is the near cone.
  EXPECT_NEAR(f.shadow.casters[0].model.MultiplyPoint({0, 0, 0}).z, 10, 1e-3);
}

TEST_F(RenderData, SceneLightingAppliesWhileEnabledAndHandsBackTheDefaults) {
  // Render settings are static, so the defaults are restored before they are read, or another
  // test's values could be taken for them.
  RenderSettings::ResetToDefaults();
  const Color defaultAmbient = RenderSettings::ambientLight();
  SceneObject& o = world.CreateObject("Lighting");
  SceneLighting& s = o.AddComponent<SceneLighting>();
  s.ambientLight = {0.05f, 0.06f, 0.1f, 1};
  s.fog = true;
  s.fogDensity = 0.004f;
  // The fields were changed after the component was added, and Apply() is what carries them into
  // the global settings.
  s.Apply();
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.004f);
  EXPECT_FLOAT_EQ(RenderSettings::ambientLight().b, 0.1f);
  // Switching the object off is enough to restore the defaults; nothing has to be reset by hand.
  o.SetActive(false);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::ambientLight().r, defaultAmbient.r);
}

TEST_F(RenderData, LightsWithNonFiniteOrHugeValuesNeitherBreakNorStretchTheGrid) {
  Camera& cam = MakeCamera({0, 2, -10});
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector3 position;
    float range, intensity;
  };
  // A range that is not a number and an infinite intensity cannot be used and drop the light. 1e30
  // is finite, so that light stays with its range cut to the maximum.
  const Case cases[] = {{{0, 1, 0}, nan, 1}, {{0, 1, 0}, 10, inf}, {{0, 1, 0}, 1e30f, 1}};
  for (const Case& c : cases) {
    SceneObject& o = world.CreateObject("Odd");
    o.transform().SetPosition(c.position);
    Light& l = o.AddComponent<Light>();
    l.range = c.range;
    l.intensity = c.intensity;
  }
  FrameBuilder::Frame f;
  FrameBuilder::Build(world, cam, f);
  ASSERT_EQ(f.lights.size(), 1u) << "only the light with a huge range is kept";
  EXPECT_FLOAT_EQ(f.lights[0].range, FrameBuilder::kMaxLightRange);
  // Cell size and cell count are both bounded, so one far-reaching light cannot blow up the grid's
  // memory.
  EXPECT_GE(f.lightGrid.cellSize, 4.0f);
  EXPECT_LE(f.lightGrid.nx, FrameBuilder::kMaxGridCells);
  EXPECT_EQ(LightsInCell(f, 0, 0).size(), 1u);
}

// Appending grows the streams and the bounds as a whole rebuild would, takes an empty append as nothing,
// and refuses streams that would leave the mesh uneven or indices past its vertices.
TEST(MeshAppend, GrowsStreamsAndBoundsAndRefusesMismatches) {
  Mesh m;
  const std::vector<Vector3> quad = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  const std::vector<Color> colors(4, Color{0, 0, 0, 0.5f});
  const std::vector<int> tri = {0, 2, 1, 2, 3, 1};
  // An empty stream means the mesh does not keep it. This first append settles that the mesh has
  // colours and no normals or uvs, and later ones have to match.
  ASSERT_TRUE(m.Append(quad, {}, {}, colors, {}, tri));
  const std::vector<Vector3> far = {{5, 2, -3}, {6, 2, -3}, {5, 2, -2}, {6, 2, -2}};
  // Indices count over the whole mesh, not the part being added, so the second quad uses 4 to 7.
  const std::vector<int> tri2 = {4, 6, 5, 6, 7, 5};
  const uint64_t before = m.topologyVersion();
  ASSERT_TRUE(m.Append(far, {}, {}, colors, {}, tri2));
  EXPECT_GT(m.topologyVersion(), before);
  EXPECT_EQ(m.vertexCount(), 8);
  EXPECT_EQ(m.colors().size(), 8u);
  EXPECT_EQ(m.GetTriangles(0).size(), 12u);
  // The smallest and largest values of both quads together: z = -3 comes from the second one and x
  // = 0 from the first.
  EXPECT_EQ(m.bounds().min(), (Vector3{0, 0, -3}));
  EXPECT_EQ(m.bounds().max(), (Vector3{6, 2, 1}));
  EXPECT_TRUE(m.Append({}, {}, {}, {}, {}, {}));
  EXPECT_FALSE(m.Append(quad, {}, {}, {}, {}, tri2));  // colours kept for every vertex so far
  const std::vector<int> past = {0, 1, 12};
  // Eight vertices plus four would make 12, so 11 is the last valid index.
  EXPECT_FALSE(m.Append(quad, {}, {}, colors, {}, past));  // past the grown vertex count
  // Both refusals left the mesh as it was, with no vertices added ahead of the failed check.
  EXPECT_EQ(m.vertexCount(), 8);
}

// Writing vertices in place changes only the range written and the streams given, keeps the topology, and
// refuses a range past the end or a stream the mesh does not hold whole.
TEST(MeshWriteVertices, RewritesARangeInPlaceAndRefusesWhatDoesNotFit) {
  Mesh m;
  const std::vector<Vector3> quad = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  const std::vector<Color> colors(4, Color{0, 0, 0, 0.5f});
  ASSERT_TRUE(m.Append(quad, {}, {}, colors, {}, std::vector<int>{0, 2, 1, 2, 3, 1}));
  ASSERT_TRUE(m.Append(quad, {}, {}, colors, {}, std::vector<int>{4, 6, 5, 6, 7, 5}));
  const uint64_t topology = m.topologyVersion(), version = m.version();
  const std::vector<Vector3> moved = {{5, 2, 5}, {6, 2, 5}};
  const std::vector<Color> bright(2, Color{0, 0, 0, 1});
  // Two positions written from vertex 5 cover 5 and 6. The neighbours 4 and 7 are checked below to
  // catch a range that is off by one at either end. The empty streams are left as they are.
  ASSERT_TRUE(m.WriteVertices(5, moved, {}, {}, bright));
  EXPECT_EQ(m.topologyVersion(), topology);
  EXPECT_GT(m.version(), version);
  EXPECT_EQ(m.vertices()[4], quad[0]);
  EXPECT_EQ(m.vertices()[5], moved[0]);
  EXPECT_EQ(m.vertices()[6], moved[1]);
  EXPECT_EQ(m.vertices()[7], quad[3]);
  EXPECT_EQ(m.colors()[6].a, 1);
  EXPECT_EQ(m.colors()[7].a, 0.5f);
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds().max(), (Vector3{6, 2, 5}));

  const std::vector<Vector3> before = m.vertices();
  const std::vector<Vector3> normals(2, Vector3{0, 1, 0});
  struct Case {
    const char* what;
    size_t first;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
  };
  // Two vertices starting at 7 would end at 9 of 8. With size_t(-1) the sum of start and count
  // wraps round to 1 and looks as if it fits, so the check must not rely on that sum alone. The
  // last two cases have a valid range and fail only on their streams.
  for (const Case& c : {Case{"past the end", 7, {}, {}}, Case{"far past the end", size_t(-1), {}, {}},
                        Case{"a stream the mesh does not keep", 0, normals, {}},
                        Case{"a stream shorter than the vertices", 0, {}, {Color{}}}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(m.WriteVertices(c.first, moved, c.normals, {}, c.colors));
    // The positions passed are valid in each case, so an unchanged mesh shows that everything is
    // checked before anything is written.
    EXPECT_EQ(m.vertices(), before);
  }
}
