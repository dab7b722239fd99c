// The panels' layouts drawn at 1280x720 by the OpenGL back end: each is written as a picture (to
// $CITYDRIVE_SHOT_DIR when set, else the test's data folder) and checked at pixels that must show.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "city/CityTest.h"
#include "city/UI/GuideManager.h"
#include "city/UI/NewItemPanel.h"
#include "city/UI/TaskInfoPanel.h"
#include "city/UI/TutorialPanel.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Canvas.h"
#include "support/ScreenRect.h"

// Gives the tests an offscreen frame and a canvas of one fixed size. The pixel positions in the
// tests are absolute, so the renderer and Screen must both stay at 1280x720.
class PanelScreenshotTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    engine::GLRenderer::Options o;
    o.width = 1280;
    o.height = 720;
    o.offscreen = true;
    gl = engine::GLRenderer::Create(o);
    // GTEST_SKIP leaves SetUp at once and keeps the test body from running, so no body meets a
    // null gl or canvas.
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made on this machine";
    if (!engine::Font::Default()) GTEST_SKIP() << "the DejaVu font is not installed";
    engine::Screen::SetSize(1280, 720);
    canvas = &testing_support::ScreenCanvas(world);
  }
  engine::SceneObject& Layout(const std::string& name) {
    auto t = engine::Assets::Template("ui/" + name);
    EXPECT_TRUE(t) << name;
    return *world.Instantiate(*t, canvas);
  }
  // Runs a frame first so that changes made just before are in the picture. The pixel helpers read
  // what was rendered here, so they have to come after this call.
  void Shoot(const std::string& name) {
    Frames(1);
    gl->Render(world);
    const char* dir = std::getenv("CITYDRIVE_SHOT_DIR");
    const std::string path = dir ? (std::filesystem::path(dir) / (name + ".png")).string() : data.File(name + ".png");
    EXPECT_TRUE(gl->SaveScreenshotPNG(path));
  }
  static bool Greenish(engine::Color c) { return c.g > 0.7f && c.r < 0.5f && c.b < 0.5f; }
  // Pixels of bright text in a box of the frame (origin bottom-left).
  int Bright(int x0, int y0, int x1, int y1) {
    // The upper bounds are excluded: the box 540, 290, 740, 350 covers 200 × 60 = 12000 pixels.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        engine::Color c = gl->ReadPixel(x, y);
        n += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
      }
    return n;
  }

  // Pixels clearly brighter than the empty frame behind the panel.
  int Lit() {
    // Looks at every second pixel both ways, 640 × 360 samples, so a count of 5000 stands for
    // roughly 20000 lit pixels.
    int n = 0;
    for (int y = 0; y < 720; y += 2)
      for (int x = 0; x < 1280; x += 2) {
        engine::Color c = gl->ReadPixel(x, y);
        n += std::max({c.r, c.g, c.b}) > 0.5f;
      }
    return n;
  }

  std::unique_ptr<engine::GLRenderer> gl;
  engine::SceneObject* canvas = nullptr;
};

TEST_F(PanelScreenshotTest, TheNewCarPanelAtHalfShowsAHalfBarAndItsFigure) {
  engine::SceneObject& o = Layout("NewItemPanel");
  o.SetActive(true);
  Seconds(1.6f);
  NewItemPanel* p = o.GetComponent<NewItemPanel>();
  ASSERT_EQ(p->ItemProgress->text, "50%");
  Shoot("NewItemPanel");
  // The bar is 620 wide round the middle: its left half is filled, its right half is not.
  EXPECT_TRUE(Greenish(gl->ReadPixel(640 - 150, 390)));
  // Both points lie inside the bar, which spans x = 330 to 950: 490 is in the filled half, 790 in
  // the empty one.
  EXPECT_FALSE(Greenish(gl->ReadPixel(640 + 150, 390)));
  EXPECT_GT(Bright(540, 290, 740, 350), 100) << "the percentage under the bar";
  EXPECT_GT(Bright(300, 530, 980, 600), 200) << "the title";
}

TEST_F(PanelScreenshotTest, AFullBarShowsTheCarView) {
  // One showing brings an unset progress to 50%, as the test above checks, so starting from 50
  // fills the bar.
  engine::KeyValueStore::Shared().SetFloat("NewItemProgress", 50);
  engine::SceneObject& o = Layout("NewItemPanel");
  o.SetActive(true);
  Seconds(1.6f);
  NewItemPanel* p = o.GetComponent<NewItemPanel>();
  ASSERT_TRUE(p->RewardObj->activeSelf());
  Shoot("NewItemPanelReward");
  EXPECT_GT(Bright(300, 530, 980, 600), 200) << "the title";
  EXPECT_TRUE(Greenish(gl->ReadPixel(640 - 180 - 140, 110 + 75))) << "the get-the-car button";
}

TEST_F(PanelScreenshotTest, TheTaskTipsPointAtTheTaskList) {
  engine::SceneObject& o = Layout("TutorialPanel");
  Frames(1);
  // The popup is closed first, so that its box does not add to the lit pixels counted below.
  o.GetComponent<TutorialPanel>()->HideTutorialsPanel();
  o.GetComponent<TutorialPanel>()->EndGuid();
  // Two frames are far less than the five seconds the tips stay up.
  Frames(2);
  Shoot("TutorialTaskTips");
  EXPECT_GT(Lit(), 3000);
}

TEST_F(PanelScreenshotTest, TheOtherPanelsAreDrawnReadably) {
  const char* names[] = {"MarkerRewardCarPanel", "TutorialPanel", "GuideMask", "TaskInfoPanel"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    engine::SceneObject& o = Layout(name);
    o.SetActive(true);
    if (std::string(name) == "TaskInfoPanel") o.GetComponent<TaskInfoPanel>()->SetTaskData(nullptr);
    Seconds(0.6f);
    Shoot(name);
    EXPECT_GT(Lit(), 5000) << "the panel is on screen";
    // Removed, with a frame to take effect, before the next panel is made. Otherwise leftover
    // pixels could let an empty panel pass.
    world.Destroy(&o);
    Frames(1);
  }
}
