// A small canvas (a button, a slider and a text) drawn by the OpenGL back end, checked at known pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Screen.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Fixture for drawing a canvas and comparing single pixels, with y counted upwards from the bottom
// edge.
class UiScreenshot : public testing_support::WorldTest {
 protected:
  // With anchors and pivot at the parent's lower left corner, the size delta is the full size and
  // the anchored position is the corner itself. Under the root canvas, `pos` and `size` can
  // therefore be compared directly with ReadPixel coordinates.
  SceneObject& Box(SceneObject& parent, const char* name, Vector2 pos, Vector2 size, Color c) {
    SceneObject& o = parent.CreateChild(name);
    auto& rt = RectTransform::Of(o);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    o.AddComponent<Image>().color = c;
    return o;
  }
  // Allows a difference of just under 0.08 per channel, about 20 steps of 255, for rounding in the
  // frame buffer. Alpha is not compared.
  static bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.08f && std::fabs(a.g - b.g) < 0.08f && std::fabs(a.b - b.b) < 0.08f;
  }
};

TEST_F(UiScreenshot, ButtonSliderAndTextAreDrawnOverTheFrame) {
  GLRenderer::Options o;
  o.width = 320;
  o.height = 240;
  o.offscreen = true;
  auto gl = GLRenderer::Create(o);
  if (!gl) GTEST_SKIP() << "no OpenGL context can be made on this machine (window, SDL off-screen or EGL)";
  if (!Font::Default()) GTEST_SKIP() << "the DejaVu font is not installed";
  // The screen must have the renderer's size, or canvas units and frame pixels would no longer
  // match one to one.
  Screen::SetSize(320, 240);

  SceneObject& root = world.CreateObject("HUD");
  root.AddComponent<Canvas>();
  const Color blue{0.1f, 0.3f, 0.9f, 1}, green{0.1f, 0.8f, 0.2f, 1}, grey{0.4f, 0.4f, 0.4f, 1};
  SceneObject& button = Box(root, "Button", {20, 160}, {120, 40}, blue);
  button.AddComponent<Button>();
  SceneObject& label = button.CreateChild("Label");
  auto& lrt = RectTransform::Of(label);
  // Anchors stretched over the parent with a size delta of zero give the label the button's own
  // rectangle, so its text is centred at about (80, 180), clear of the corner pixel read below.
  lrt.SetAnchors({0, 0}, {1, 1});
  lrt.SetSizeDelta({0, 0});
  Text& go = label.AddComponent<Text>();
  go.text = "<b>GO</b>";
  go.fontSize = 28;
  go.alignment = TextAnchor::MiddleCenter;

  SceneObject& sliderObj = Box(root, "Slider", {20, 60}, {200, 20}, grey);
  SceneObject& fillArea = sliderObj.CreateChild("Fill Area");
  auto& fa = RectTransform::Of(fillArea);
  fa.SetAnchors({0, 0}, {1, 1});
  fa.SetSizeDelta({0, 0});
  SceneObject& fill = fillArea.CreateChild("Fill");
  fill.AddComponent<Image>().color = green;
  RectTransform::Of(fill).SetSizeDelta({0, 0});
  Slider& slider = sliderObj.AddComponent<Slider>();
  slider.fillRect.Reset(&RectTransform::Of(fill));
  // Half of a 200-pixel slider starting at x 20 fills x 20 to 120. The check at x 60 falls in the
  // fill and the one at x 180 in the grey background.
  slider.SetValue(0.5f);

  // Box adds an image in every case; the clear colour keeps it from covering the frame behind the
  // text.
  SceneObject& caption = Box(root, "Caption", {20, 100}, {280, 40}, Color::clear());
  Text& speed = caption.AddComponent<Text>();
  speed.text = "Speed <color=#ffff00>42</color>";
  speed.fontSize = 30;

  world.Step(0.02f);
  gl->Render(world);
  // The coordinates below assume this width, so a different one ends the test here.
  ASSERT_EQ(gl->width(), 320);

  EXPECT_TRUE(Near(gl->ReadPixel(24, 164), blue)) << "button corner";
  EXPECT_TRUE(Near(gl->ReadPixel(60, 70), green)) << "filled half of the slider";
  EXPECT_TRUE(Near(gl->ReadPixel(180, 70), grey)) << "empty half of the slider";
  // Counts pixels in a rectangle whose upper bounds are excluded. Yellow needs blue below 0.3 and
  // white needs it above 0.8, so white letters never count towards the yellow number.
  auto countBright = [&](int x0, int y0, int x1, int y1, bool yellowOnly) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Color c = gl->ReadPixel(x, y);
        if (yellowOnly ? (c.r > 0.8f && c.g > 0.8f && c.b < 0.3f) : (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f)) ++n;
      }
    return n;
  };
  // The minimum is low against the 4800 pixels of the button, because glyph edges blend with the
  // background and fall short of the bright thresholds.
  EXPECT_GT(countBright(20, 160, 140, 200, false), 20) << "white label on the button";
  EXPECT_GT(countBright(20, 100, 300, 140, true), 10) << "the yellow number of the caption";
  EXPECT_TRUE(gl->SaveScreenshotPNG(data.File("ui.png")));
  EXPECT_TRUE(std::filesystem::exists(data.File("ui.png")));
}

}  // namespace
