// Off-screen frames through the OpenGL back end, checked at known pixels.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLRenderer.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// The static lambda runs on the first call only, so the tests share one 64x64 off-screen renderer.
// A failed Create is remembered as null and is not tried again. Because the renderer outlives each
// test, a test that changes its size has to put it back.
GLRenderer* SharedRenderer() {
  static std::unique_ptr<GLRenderer> r = [] {
    GLRenderer::Options o;
    o.width = 64;
    o.height = 64;
    o.offscreen = true;
    return GLRenderer::Create(o);
  }();
  return r.get();
}

// Builds the same small scene for each test: a camera at z = -5 looking along +z over a solid blue
// background, and one directional light. A box from Box() spans -1 to 1 on each axis, so its front
// face covers the centre pixel (32, 32) and leaves the corners blue.
class GLRender : public WorldTest {
 protected:
  void SetUp() override {
    gl = SharedRenderer();
    // Skipping returns from SetUp at once and the test body does not run, so no test meets a null
    // gl, cam or light.
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made on this machine (window, SDL off-screen or EGL)";
    // With no ambient light, a lit pixel shows only what the lights in the scene give it, which
    // keeps the expected colours exact.
    RenderSettings::SetAmbientLight(Color::black());
    SceneObject& c = world.CreateObject("Camera");
    c.SetTag("MainCamera");
    c.transform().SetPosition({0, 0, -5});
    cam = &c.AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color{0, 0, 1, 1};
    SceneObject& l = world.CreateObject("Sun");
    l.transform().SetRotation(Quaternion::identity());  // shines along +z, onto the box's front face
    light = &l.AddComponent<Light>();
    light->type = Light::Type::Directional;
  }
  // Render settings are static and would carry over into the next test. TearDown also runs after a
  // skip.
  void TearDown() override { RenderSettings::ResetToDefaults(); }

  // The box stays at the origin unless the caller moves it. The renderer is returned so that a
  // test can swap its material or reach its transform; a null material is a valid argument.
  MeshRenderer& Box(std::shared_ptr<Material> mat) {
    SceneObject& b = world.CreateObject("Box");
    b.AddComponent<MeshFilter>().SetSharedMesh(MeshBuilder::MakeBox({2, 2, 2}));
    auto& r = b.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(std::move(mat));
    return r;
  }
  static void ExpectColor(Color got, Color want, const char* where) {
    // About 15 steps of an 8-bit channel, which leaves room for rounding in the driver. Alpha is
    // not compared.
    const float tol = 0.06f;
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
  }

  GLRenderer* gl = nullptr;
  Camera* cam = nullptr;
  Light* light = nullptr;
};

}  // namespace

TEST_F(GLRender, LitBoxAndCanvasQuadLandOnTheirPixels) {
  auto red = std::make_shared<Material>();
  red->SetColor(Color::red());
  Box(red);
  auto& canvas = CanvasDrawList::Frame(world).Submit("HUD");
  // The quad covers pixels 0 to 10 from the bottom-left corner, so (5, 5) is inside it, while (32,
  // 32) and (60, 60) are not.
  canvas.quads.push_back(CanvasDrawList::Quad::FromRect({0, 0, 10, 10}, Color::green()));

  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color::red(), "box centre, lit head-on");
  ExpectColor(gl->ReadPixel(60, 60), Color::blue(), "background corner");
  ExpectColor(gl->ReadPixel(5, 5), Color::green(), "canvas quad, bottom-left");

  light->intensity = 0.5f;
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color{0.5f, 0, 0}, "half-bright light");
}

TEST_F(GLRender, BoxWithoutMaterialDrawsNothingAndTransparentBlends) {
  // This box stays in the world when the glass one is added at the same place, so the second frame
  // also shows that it hides nothing.
  Box(nullptr);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color::blue(), "nothing drawn without a material");

  auto glass = std::make_shared<Material>("Unlit/Transparent");
  glass->renderQueue = 3000;
  // Over the blue background, red and green become 0.5 * 1 + 0.5 * 0 = 0.5, and blue 0.5 * 1 + 0.5
  // * 1 = 1.
  glass->SetColor(Color{1, 1, 1, 0.5f});
  Box(glass);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color{0.5f, 0.5f, 1.0f}, "half-transparent white over blue");
}

TEST_F(GLRender, ScreenshotIsAPngOfTheFrame) {
  // Half-transparent red: blending leaves less than full alpha in the frame, but the picture is what the
  // screen shows, opaque everywhere.
  auto red = std::make_shared<Material>("Unlit/Transparent");
  red->renderQueue = 3000;
  red->SetColor(Color{1, 0, 0, 0.5f});
  Box(red);
  gl->Render(world);
  const std::string path = data.File("shot.png");
  ASSERT_TRUE(gl->SaveScreenshotPNG(path));
  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds, so the indices below step by
  // 4. The buffer belongs to the caller until stbi_image_free.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  // Row 32, column 32 starts at byte (32 * 64 + 32) * 4 = 8320, its red channel; blue is two bytes
  // on. Half of 255 is 127.5, hence 128 give or take 2.
  EXPECT_NEAR(px[(32 * 64 + 32) * 4], 128, 2);  // centre: half red over blue
  EXPECT_NEAR(px[(32 * 64 + 32) * 4 + 2], 128, 2);
  EXPECT_EQ(px[2], 255);  // top-left corner blue
  bool opaque = true;
  // A file without an alpha channel passes too, since stb fills the missing channel with 255.
  for (int i = 0; i < w * h; ++i) opaque = opaque && px[i * 4 + 3] == 255;
  EXPECT_TRUE(opaque) << "every pixel of the screenshot is opaque";
  stbi_image_free(px);
  EXPECT_FALSE(gl->SaveScreenshotPNG(data.File("no/such/folder/shot.png")));

  const std::string folder = data.File("shots");
  std::filesystem::create_directory(folder);
  // Drops the messages of the failed save above, so the checks below speak only for the save onto
  // a folder.
  log.Clear();
  EXPECT_FALSE(gl->SaveScreenshotPNG(folder));
  EXPECT_TRUE(log.Contains(LogLevel::Error, folder));
  EXPECT_TRUE(log.Contains("Is a directory"));
  // "Success" is the system's text for error number 0. Finding it would mean the real cause was
  // lost before the message was put together.
  EXPECT_FALSE(log.Contains("Success"));
}

TEST_F(GLRender, ProgramsThatDoNotBuildAreRefusedWithTheDriversLog) {
  // This shader and fs form a working pair. Each case breaks one half and keeps the other sound,
  // and the pair is built at the end to show that the refusals come from the broken half.
  const char* vs = "#version 330 core\nout vec3 vA;\nvoid main() { vA = vec3(1.0); gl_Position = vec4(0.0); }\n";
  const char* fs =
      "#version 330 core\nin vec3 vA;\nuniform vec4 uTint;\nout vec4 c;\nvoid main() { c = vec4(vA, 1.0) * uTint; }\n";
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* reason;
  } cases[] = {
      {"#version 330 core\nvoid main() { gl_Position = vec4(0.0) }\n", fs, "the vertex shader does not compile"},
      {vs, "#version 330 core\nout vec4 c;\nvoid main() { c = vec3(1.0); }\n", "the fragment shader does not compile"},
      {vs, "#version 330 core\nout vec4 c;\nvoid helper() { c = vec4(1.0); }\n", "does not link"},  // no main
  };
  // The order here sets the index used on the program later: good[0] is uTint and good[1] is
  // uUnused.
  const char* const uniforms[] = {"uTint", "uUnused"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    log.Clear();
    GLProgram p;
    EXPECT_FALSE(p.Build("probe", c.vertex, c.fragment, uniforms));
    // OpenGL never gives 0 to a real program, so a refused build leaves nothing that could be
    // bound by mistake.
    EXPECT_EQ(p.id(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GL program \"probe\""));
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_TRUE(log.Contains("error")) << "the driver's own words are in the line";
  }
  GLProgram good;
  ASSERT_TRUE(good.Build("probe", vs, fs, uniforms));
  // Locations start at 0. uTint feeds the output, so it stays active; a name the program does not
  // use gets -1 and does not fail the build.
  EXPECT_GE(good[0], 0);
  EXPECT_EQ(good[1], -1);
  good.Release();
}

namespace {
// epoxy reaches each OpenGL function through a writable pointer, which lets a test put its own
// function in place. The real one is kept here for forwarding and for restoring.
PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;
int uniformLookups = 0;
GLint CountingGetUniformLocation(GLuint program, const GLchar* name) {
  ++uniformLookups;
  return realGetUniformLocation(program, name);
}
}  // namespace

TEST_F(GLRender, DrawingLooksUpNoUniformByName) {
  auto red = std::make_shared<Material>();
  red->SetColor(Color::red());
  Box(red);
  auto& canvas = CanvasDrawList::Frame(world).Submit("HUD");
  canvas.quads.push_back(CanvasDrawList::Quad::FromRect({0, 0, 10, 10}, Color::green()));
  // The first frame runs uncounted, so that lookups made once while programs are set up do not
  // matter. Only the second frame has to do without them.
  gl->Render(world);
  realGetUniformLocation = epoxy_glGetUniformLocation;
  epoxy_glGetUniformLocation = CountingGetUniformLocation;
  uniformLookups = 0;
  gl->Render(world);
  // Restored straight after the frame, because the pointer is shared by the whole process and
  // later tests draw through it.
  epoxy_glGetUniformLocation = realGetUniformLocation;
  EXPECT_EQ(uniformLookups, 0);
  // Without this check, a frame that drew nothing would also count zero lookups.
  ExpectColor(gl->ReadPixel(32, 32), Color::red(), "the box is still drawn");
}

// The second field of statm is the resident size in pages, so 1000 pages of 4096 bytes give
// 4096000. Works on Linux; if the file cannot be read the result is 0.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Off-screen no buffer swap paces the frames, so a software rasteriser that falls behind used to keep
// every queued frame's draws: memory grew by hundreds of MB before levelling off.
TEST_F(GLRender, ManyOffscreenFramesKeepMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory in quarantine, so resident memory grows anyway";
#endif
  // 64 times the pixels of the usual frame, which makes each layer dear enough for a backlog to
  // show.
  gl->Resize(512, 512);
  auto tex = std::make_shared<Texture2D>(1, 1, Color::white());
  auto& canvas = CanvasDrawList::Frame(world).Submit("Layers");
  // Alternating textures make every full-screen layer a draw of its own, which is what costs memory.
  for (int i = 0; i < 40; ++i)
    canvas.quads.push_back(
        CanvasDrawList::Quad::FromRect({0, 0, 512, 512}, Color{1, 1, 1, 0.05f}, i % 2 ? tex.get() : nullptr));
  // One frame before the baseline keeps first-use allocations out of the measured growth. The
  // pixel read makes the driver finish that frame first.
  gl->Render(world);
  gl->ReadPixel(0, 0);
  const long before = ResidentBytes();
  long peak = before;
  // No pixel is read inside the loop, since a read would make the driver catch up and hide the
  // growth under test. Memory is sampled after each frame, so a rise that is gone by the end still
  // counts.
  for (int i = 0; i < 120; ++i) {
    gl->Render(world);
    peak = std::max(peak, ResidentBytes());
  }
  gl->ReadPixel(0, 0);
  gl->Resize(64, 64);
  EXPECT_LT(peak - before, 48l << 20) << "grew by " << (peak - before) / (1 << 20) << " MB over 120 frames";
}

TEST_F(GLRender, PointLightsBeyondAnyFixedCountAllReachTheirSurfaces) {
  light->intensity = 0;
  auto grey = std::make_shared<Material>();
  grey->SetColor(Color::white());
  // A wide wall in front of the camera with 16 red lamps close to its face, left to right.
  SceneObject& wall = world.CreateObject("Wall");
  wall.AddComponent<MeshFilter>().SetSharedMesh(MeshBuilder::MakeBox({16, 4, 0.2f}));
  wall.AddComponent<MeshRenderer>().SetSharedMaterial(grey);
  wall.transform().SetPosition({0, 0, 0});
  cam->transform().SetPosition({0, 0, -4});
  cam->fieldOfView = 90;
  for (int i = 0; i < 16; ++i) {
    SceneObject& o = world.CreateObject("Lamp");
    // Lamps stand at x = -7.5 to 7.5, one unit apart and 0.5 in front of the wall's face at z =
    // -0.1. With range 1.5 each reaches about 1.4 sideways on the face, so neighbours overlap.
    o.transform().SetPosition({static_cast<float>(i) - 7.5f, 0, -0.6f});
    Light& l = o.AddComponent<Light>();
    l.color = Color::red();
    l.range = 1.5f;
    l.intensity = 2;
  }
  gl->Render(world);
  // Each lamp lights the wall just in front of it; the far left and far right lamps as much as the middle.
  for (int x : {8, 32, 56}) {
    const Color c = gl->ReadPixel(x, 32);
    EXPECT_GT(c.r, 0.3f) << "x " << x;
    // The wall is white and would show green under any light that is not pure red.
    EXPECT_LT(c.g, 0.05f) << "x " << x;
  }
}

TEST_F(GLRender, EmissionBlurOpacityAndVertexAlphaShow) {
  light->intensity = 0;
  RenderSettings::SetAmbientLight(Color::black());
  auto window = std::make_shared<Material>();
  // A black base reflects nothing, so whatever colour appears comes from the emission.
  window->SetColor(Color::black());
  window->EnableKeyword("_EMISSION");
  window->SetColor("_EmissionColor", Color{1, 0.8f, 0.4f, 1});
  MeshRenderer& box = Box(window);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color{1, 0.8f, 0.4f}, "emission shows without any light");

  auto blur = std::make_shared<Material>("Unlit/Transparent");
  blur->renderQueue = 3000;
  blur->SetColor(Color::white());
  // White at opacity 0.25 over blue gives 0.25 in red and green, and 0.25 + 0.75 = 1 in blue.
  blur->SetFloat("_BlurIntensity", 0.25f);
  box.SetSharedMaterial(blur);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color{0.25f, 0.25f, 1.0f}, "blur intensity scales opacity");

  // Skid marks: the mesh's vertex alpha fades the mark.
  blur->SetFloat("_BlurIntensity", 1);
  auto mesh = MeshBuilder::MakeBox({2, 2, 2});
  // One colour for each vertex, the count taken from the mesh itself. With the blur back at 1, the
  // vertex alpha alone halves the opacity.
  mesh->SetColors(std::vector<Color>(static_cast<size_t>(mesh->vertexCount()), Color{1, 1, 1, 0.5f}));
  box.GetComponent<MeshFilter>()->SetSharedMesh(mesh);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color{0.5f, 0.5f, 1.0f}, "vertex alpha blends");
}

TEST_F(GLRender, TheMoonCastsShadowsOnRenderersThatReceiveThem) {
  // The light moves tan 30 = 0.58 along x for each unit of z. From the box at x = -1 to the wall's
  // face at z = 2.9 that is about 1.67, which puts the shadow near x = 0.67.
  light->transform().SetEulerAngles({0, 30, 0});  // along +z and a little +x
  light->shadows = Light::Shadows::Hard;
  auto white = std::make_shared<Material>();
  white->SetColor(Color::white());
  SceneObject& wall = world.CreateObject("Wall");
  wall.transform().SetPosition({0, 0, 3});
  wall.AddComponent<MeshFilter>().SetSharedMesh(MeshBuilder::MakeBox({10, 10, 0.2f}));
  MeshRenderer& wallRenderer = wall.AddComponent<MeshRenderer>();
  wallRenderer.SetSharedMaterial(white);
  // A 1 m box at x = -1: its shadow falls on the wall about x = 0.7, which the camera sees past it.
  Transform& box = Box(white).transform();
  box.SetLocalScale({0.5f, 0.5f, 0.5f});
  box.SetPosition({-1, 0, 0});
  gl->Render(world);
  const Color lit = gl->ReadPixel(53, 32), shadowed = gl->ReadPixel(37, 32);
  // Light meets the wall at 30 degrees, so a lit white pixel is about cos 30 = 0.87, well clear of
  // the limit.
  EXPECT_GT(lit.r, 0.7f);
  EXPECT_LT(shadowed.r, 0.2f) << "the wall behind the box is in its shadow";
  // Same pixel and same caster; only the flag on the receiving side changes.
  wallRenderer.receiveShadows = false;
  gl->Render(world);
  EXPECT_GT(gl->ReadPixel(37, 32).r, 0.7f) << "a renderer that does not receive shadows is lit";
}
