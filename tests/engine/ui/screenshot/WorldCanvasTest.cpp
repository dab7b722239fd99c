// World-space canvases and render-texture images drawn by the OpenGL back end, checked at known pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "support/Harness.h"

using namespace engine;

namespace {

constexpr int kSize = 128;
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// Creates the renderer on the first call and keeps it until the program exits, so the tests share
// one. A failed creation is remembered as well: later calls return null without trying again, and
// those tests are skipped.
GLRenderer* SharedRenderer() {
  static std::unique_ptr<GLRenderer> r = [] {
    GLRenderer::Options o;
    o.width = kSize;
    o.height = kSize;
    o.offscreen = true;
    return GLRenderer::Create(o);
  }();
  return r.get();
}

// Fixture with a camera at z -5 that looks along +z at the origin, so a smaller z is nearer to the
// viewer. The blue background marks pixels where nothing was drawn.
class WorldCanvas : public testing_support::TempAssetsTest {
 protected:
  void SetUp() override {
    gl = SharedRenderer();
    // Skipping here leaves `cam` null, which is harmless because the test body does not run after
    // a skipped SetUp. TearDown still runs.
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made on this machine (window, SDL off-screen or EGL)";
    Screen::SetSize(kSize, kSize);
    SceneObject& c = world.CreateObject("Camera");
    c.SetTag("MainCamera");
    c.transform().SetPosition({0, 0, -5});
    cam = &c.AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = kBlue;
  }
  // Render settings are global rather than part of the world, so they are reset to keep one test
  // from influencing the next.
  void TearDown() override { RenderSettings::ResetToDefaults(); }

  // A 2 m square red panel: 200 canvas units at 1 cm each, filled by one image.
  Canvas& Panel(Vector3 position, Quaternion rotation = Quaternion::identity()) {
    SceneObject& root = world.CreateObject("Panel");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform::Of(root).SetSizeDelta({200, 200});
    root.transform().SetPositionAndRotation(position, rotation);
    root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    SceneObject& fill = root.CreateChild("Fill");
    auto& rt = RectTransform::Of(fill);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    fill.AddComponent<Image>().color = kRed;
    return canvas;
  }
  // An unlit box, so its pixels show the plain grey whatever the lighting and can be compared with
  // a fixed colour.
  void Box(Vector3 position, Vector3 size) {
    SceneObject& b = world.CreateObject("Box");
    b.transform().SetPosition(position);
    b.AddComponent<MeshFilter>().SetSharedMesh(MeshBuilder::MakeBox(size));
    auto mat = std::make_shared<Material>();
    mat->shader = "Unlit/Color";
    mat->SetColor(kGrey);
    b.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
  }
  // Advances the world by one step, renders it and reads one pixel. Scene changes become visible
  // only through this call; further pixels of the same frame are read with Pixel, which does not
  // step or render.
  Color Draw(int x, int y) {
    world.Step(0.02f);
    gl->Render(world);
    return gl->ReadPixel(x, y);
  }
  Color Pixel(int x, int y) const { return gl->ReadPixel(x, y); }
  static void ExpectColor(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.08f) << where;
    EXPECT_NEAR(got.g, want.g, 0.08f) << where;
    EXPECT_NEAR(got.b, want.b, 0.08f) << where;
  }

  // Not owned: the pointer belongs to SharedRenderer and outlives the fixture.
  GLRenderer* gl = nullptr;
  Camera* cam = nullptr;
};

}  // namespace

TEST_F(WorldCanvas, PanelIsDrawnInTheSceneAndHiddenByWhatStandsInFront) {
  Panel({0, 0, 0});
  // In front of the panel's left half; another box behind the panel's right half must not show through.
  Box({-1.5f, 0, -1}, {2, 4, 0.2f});
  // The near box covers x -2.5 to -0.5 and the far one 0.5 to 2.5, while the panel covers -1 to 1.
  // Both boxes are 4 m high against the panel's 2 m, so they stick out above and below it.
  Box({1.5f, 0, 2}, {2, 4, 0.2f});
  ExpectColor(Draw(kSize / 2 + 12, kSize / 2), kRed, "the panel's right half, box behind it");
  ExpectColor(Pixel(kSize / 2 - 15, kSize / 2), kGrey, "the box in front of the panel's left half");
  // Same column as the first check, but below the panel. Seeing the far box here proves that it is
  // drawn, and so that the red pixel above really comes from the panel hiding it.
  ExpectColor(Pixel(kSize / 2 + 12, kSize / 2 - 28), kGrey, "the far box below the panel");
  ExpectColor(Pixel(kSize / 2, kSize - 4), kBlue, "above the panel and the boxes");
}

TEST_F(WorldCanvas, FaceCameraTurnsAnEdgeOnPanelToTheView) {
  Canvas& canvas = Panel({0, 0, 0}, Quaternion::Euler(0, 90, 0));
  // Turned by 90 degrees, the panel's plane contains the line of sight and shrinks to a line at
  // the centre column. The sample is taken 12 pixels beside it.
  ExpectColor(Draw(kSize / 2 + 12, kSize / 2), kBlue, "an edge-on panel shows nothing beside its edge");
  canvas.faceCamera = true;
  ExpectColor(Draw(kSize / 2 + 12, kSize / 2), kRed, "the same panel turned to the camera");
}

TEST_F(WorldCanvas, CamerasWhoseMaskLacksTheCanvasLayerSkipIt) {
  Canvas& canvas = Panel({0, 0, 0});
  canvas.sceneObject().SetLayer(5);
  // Clears bit 5 alone, so every other layer stays visible and only the canvas's layer can explain
  // the missing panel.
  cam->cullingMask = LayerMask{~(1u << 5)};
  ExpectColor(Draw(kSize / 2, kSize / 2), kBlue, "masked out");
  cam->cullingMask = LayerMask::Everything();
  ExpectColor(Draw(kSize / 2, kSize / 2), kRed, "in the mask");
}

TEST_F(WorldCanvas, FlattenedPanelDrawsNothingAndStaysFinite) {
  Canvas& canvas = Panel({0, 0, 0});
  // A y scale of 0 gives the panel a matrix without an inverse. The frame must still come out,
  // with plain background where the panel would be.
  canvas.transform().SetLocalScale({0.01f, 0, 0.01f});
  ExpectColor(Draw(kSize / 2, kSize / 2), kBlue, "a panel of no height");
}

TEST_F(WorldCanvas, RawImageShowsWhatAnotherCameraRendersIntoItsTexture) {
  // The texture is shared by name: the camera's field and the image's field load one object.
  testing_support::WriteFile(assets.File("rendertextures/Mini.json"), R"({"width": 32, "height": 32})");
  // No mesh stands in this scene, so the small camera's frame is just its green background. The
  // main camera clears to blue, which tells the two pictures apart.
  testing_support::WriteFile(assets.File("templates/MiniRig.json"), R"({
    "name": "MiniRig",
    "children": [
      {"name": "MiniCam", "position": [0, 0, -50],
       "components": [{"type": "Camera", "depth": -1, "clearFlags": 1,
                       "backgroundColor": [0, 1, 0, 1], "targetTexture": "Mini"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Map", "components": [{"type": "RawImage", "texture": "Mini"}]}]}
    ]})");
  // Both files have to be on disk before this call, since the template and the texture it names
  // are loaded from them.
  auto tmpl = Assets::Template("MiniRig");
  ASSERT_NE(tmpl, nullptr);
  SceneObject* rig = world.Instantiate(*tmpl);
  ASSERT_NE(rig, nullptr);
  Camera* mini = rig->GetComponentInChildren<Camera>();
  RawImage* map = rig->GetComponentInChildren<RawImage>();
  ASSERT_NE(mini, nullptr);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(mini->targetTexture, nullptr);
  // Compares the objects, not their contents: with two separate textures of the same name, the
  // image would show one that no camera renders into.
  EXPECT_EQ(mini->targetTexture.get(), map->texture.get());
  // The camera takes its size from the 32-pixel target texture, not from the 128-pixel screen.
  EXPECT_EQ(mini->pixelWidth(), 32);
  auto& rt = RectTransform::Of(map->sceneObject());
  // Pins the image to the lower left corner as a 40 by 40 square, so (20, 20) is its middle and
  // (100, 100) lies well outside.
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({40, 40});
  rt.SetAnchoredPosition({0, 0});
  ExpectColor(Draw(20, 20), kGreen, "the minimap's corner shows the other camera's frame");
  ExpectColor(Pixel(100, 100), kBlue, "the main camera elsewhere");
}
