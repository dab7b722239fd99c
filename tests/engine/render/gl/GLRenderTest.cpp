// Off-screen frames through the OpenGL back end, checked at known pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GLRenderer.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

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

class GLRender : public WorldTest {
 protected:
  void SetUp() override {
    gl = SharedRenderer();
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made on this machine (window, SDL off-screen or EGL)";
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
  void TearDown() override { RenderSettings::ResetToDefaults(); }

  MeshRenderer& Box(std::shared_ptr<Material> mat) {
    SceneObject& b = world.CreateObject("Box");
    b.AddComponent<MeshFilter>().SetSharedMesh(MeshBuilder::MakeBox({2, 2, 2}));
    auto& r = b.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(std::move(mat));
    return r;
  }
  static void ExpectColor(Color got, Color want, const char* where) {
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
  Box(nullptr);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color::blue(), "nothing drawn without a material");

  auto glass = std::make_shared<Material>("Unlit/Transparent");
  glass->renderQueue = 3000;
  glass->SetColor(Color{1, 1, 1, 0.5f});
  Box(glass);
  gl->Render(world);
  ExpectColor(gl->ReadPixel(32, 32), Color{0.5f, 0.5f, 1.0f}, "half-transparent white over blue");
}

TEST_F(GLRender, ScreenshotIsAPngOfTheFrame) {
  auto red = std::make_shared<Material>("Unlit");
  red->SetColor(Color::red());
  Box(red);
  gl->Render(world);
  const std::string path = data.File("shot.png");
  ASSERT_TRUE(gl->SaveScreenshotPNG(path));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(px[(32 * 64 + 32) * 4], 255);  // centre red
  EXPECT_EQ(px[2], 255);                    // top-left corner blue
  stbi_image_free(px);
  EXPECT_FALSE(gl->SaveScreenshotPNG(data.File("no/such/folder/shot.png")));
  // A folder in the way: the line gives the rename's own reason.
  std::filesystem::create_directories(data.File("taken.png/inside"));
  EXPECT_FALSE(gl->SaveScreenshotPNG(data.File("taken.png")));
  EXPECT_FALSE(log.Contains("Success"));
  EXPECT_TRUE(log.Contains("taken.png\" could not be written"));
}
