/*
 * Checks where rectangles end up on screen after anchoring, canvas scaling, layout groups, content
 * fitting and scrolling. Each test sets up a small hierarchy, lets layout run, and compares screen
 * rectangles whose origin is the bottom-left corner of the screen. Layout groups place their
 * children only in a layout pass, so those tests run a frame or force a rebuild before reading a
 * result. Plain anchored rectangles are read directly, even just after a screen resize.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// The tolerance of 0.05 pixels absorbs float rounding from scale factors such as sqrt(2).
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.05f);
  EXPECT_NEAR(r.y, y, 0.05f);
  EXPECT_NEAR(r.width, w, 0.05f);
  EXPECT_NEAR(r.height, h, 0.05f);
}

class LayoutTest : public ui_test::UiTest {
 protected:
  // The width is left without a preference, so a vertical group is free to stretch the child
  // across.
  SceneObject& Child(SceneObject& parent, const std::string& name, float preferredHeight) {
    SceneObject& c = parent.CreateChild(name);
    RectTransform::Of(c);
    c.AddComponent<LayoutElement>().preferredHeight = preferredHeight;
    return c;
  }
};

TEST_F(LayoutTest, StretchedPanelFollowsTheScreenAndTheScaler) {
  canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {800, 600};
  canvas->matchWidthOrHeight = 0.5f;
  SceneObject& panel = canvasObj->CreateChild("Panel");
  auto& rt = RectTransform::Of(panel);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({10, 10});
  rt.SetOffsetMax({-10, -10});
  // Stretched anchors turn the offsets into margins: 800 - 2 * 10 wide and 600 - 2 * 10 high at
  // scale 1.
  ExpectRect(rt.screenRect(), 10, 10, 780, 580);
  Screen::SetSize(1600, 1200);
  // Both axes double, so the factor is 2 and each margin grows to 20 pixels.
  ExpectRect(rt.screenRect(), 20, 20, 1560, 1160);
  Screen::SetSize(1600, 600);  // between width and height: the geometric middle, sqrt(2)
  float s = std::sqrt(2.0f);
  // The width asks for factor 2 and the height for 1. A match of 0.5 gives sqrt(2 * 1), not the
  // average 1.5.
  ExpectRect(rt.screenRect(), 10 * s, 10 * s, 1600 - 20 * s, 600 - 20 * s);
  EXPECT_NEAR(canvas->effectiveScaleFactor(), s, 1e-4f);
}

TEST_F(LayoutTest, AnchoredCornerWidgetStaysInItsCornerOnResize) {
  SceneObject& badge = canvasObj->CreateChild("Badge");
  auto& rt = RectTransform::Of(badge);
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({50, 20});
  rt.SetAnchoredPosition({-5, -5});
  // The pivot is the widget's top-right corner, 5 in from the screen's: x = 800 - 5 - 50 = 745 and
  // y = 600 - 5 - 20 = 575.
  ExpectRect(rt.screenRect(), 745, 575, 50, 20);
  Screen::SetSize(1024, 768);
  ExpectRect(rt.screenRect(), 969, 743, 50, 20);
  // Game code moving the transform is read back as an anchored position.
  badge.transform().SetLocalPosition(badge.transform().localPosition() + Vector3{-10, 0, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-15, -5));
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesTheContent) {
  SceneObject& content = Widget(*canvasObj, "Content", {100, 100}, {200, 10});
  auto& group = content.AddComponent<VerticalLayoutGroup>();
  group.padding = {5, 5, 5, 5};
  group.spacing = 10;
  group.childForceExpandHeight = false;
  content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Child(content, "A", 20);
  SceneObject& b = Child(content, "B", 30);
  Child(content, "C", 40);
  auto& crt = RectTransform::Of(content);
  LayoutRebuilder::ForceRebuildLayoutImmediate(crt);
  // Padding 5 + 5, children 20 + 30 + 40 and two gaps of 10 make 120, which replaces the initial
  // height of 10.
  EXPECT_FLOAT_EQ(crt.sizeDelta().y, 120);
  // Pivot at the bottom: the content grows upwards from y = 100; B starts 35 below its top.
  ExpectRect(RectTransform::Of(b).screenRect(), 105, 100 + 120 - 35 - 30, 190, 30);

  Child(content, "D", 50);
  // Only the width is changed; the height is passed back as it stands and is left for the fitter
  // to correct.
  crt.SetSizeDelta({300, crt.sizeDelta().y});
  Frames(1);
  // D adds its 50 and one more gap of 10. No rebuild is forced here, so the frame alone must
  // notice the new child and the new width.
  EXPECT_FLOAT_EQ(crt.sizeDelta().y, 180);
  EXPECT_NEAR(RectTransform::Of(b).screenRect().width, 290, 0.05f);
}

TEST_F(LayoutTest, HorizontalGroupSplitsTheRowAsTheScreenWidens) {
  SceneObject& row = canvasObj->CreateChild("Row");
  auto& rt = RectTransform::Of(row);
  rt.SetAnchors({0, 0}, {1, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({0, 40});
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  group.spacing = 20;
  SceneObject& left = row.CreateChild("Left");
  SceneObject& right = row.CreateChild("Right");
  RectTransform::Of(left);
  RectTransform::Of(right);
  Frames(1);
  // Neither child states a preferred size, so they share the row equally: (800 - 20) / 2 = 390
  // each, and the right one starts at 390 + 20.
  ExpectRect(RectTransform::Of(right).screenRect(), 410, 0, 390, 40);
  Screen::SetSize(1000, 600);
  Frames(1);
  ExpectRect(RectTransform::Of(left).screenRect(), 0, 0, 490, 40);
  // The row's width comes from its anchors, so the resize reaches the children through it: (1000 -
  // 20) / 2 = 490.
  ExpectRect(RectTransform::Of(right).screenRect(), 510, 0, 490, 40);
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
  SceneObject& grid = Widget(*canvasObj, "Grid", {0, 0}, {400, 400});
  auto& rt = RectTransform::Of(grid);
  rt.SetPivot({0, 1});
  rt.SetAnchoredPosition({0, 600});  // top-left corner of the screen
  auto& g = grid.AddComponent<GridLayoutGroup>();
  g.cellSize = {50, 50};
  g.spacing = {10, 10};
  g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = 3;
  std::vector<SceneObject*> cells;
  for (int i = 0; i < 7; ++i) {
    cells.push_back(&grid.CreateChild("Cell" + std::to_string(i)));
    RectTransform::Of(*cells.back());
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  // Index 4 with three columns is row 1, column 1. One step is 50 + 10 = 60, counted rightwards
  // and down from the top; the further 50 gets from the cell's top to its bottom edge.
  ExpectRect(RectTransform::Of(*cells[4]).screenRect(), 60, 600 - 60 - 50, 50, 50);
  ExpectRect(RectTransform::Of(*cells[6]).screenRect(), 0, 600 - 120 - 50, 50, 50);
  // Axis 1 is vertical. Seven cells in three columns need three rows: 3 * 50 + 2 * 10 = 170.
  EXPECT_FLOAT_EQ(g.GetLayoutSizes(1).preferred, 170);
  g.constraintCount = 0;  // treated as one column rather than dividing by zero
  LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  // In a single column, cell 1 drops to the second row at x = 0.
  ExpectRect(RectTransform::Of(*cells[1]).screenRect(), 0, 600 - 60 - 50, 50, 50);
}

TEST_F(LayoutTest, ScrollViewNormalisedPositionMovesTheContent) {
  SceneObject& view = Box(*canvasObj, "Scroll View", {100, 100}, {200, 100});
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.horizontal = false;
  SceneObject& content = view.CreateChild("Content");
  auto& crt = RectTransform::Of(content);
  crt.SetAnchors({0, 1}, {1, 1});
  crt.SetPivot({0, 1});
  // Width follows the view through the anchors, while the height is a fixed 400. Against a view of
  // 100, that leaves 300 to scroll.
  crt.SetSizeDelta({0, 400});
  crt.SetAnchoredPosition({0, 0});
  scroll.content.Reset(&crt);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f) << "the top is showing";
  scroll.SetVerticalNormalizedPosition(0);
  // Position 0 is the bottom: the content has moved up by all 300 hidden pixels. Position 1 is the
  // top, with no shift.
  EXPECT_NEAR(crt.anchoredPosition().y, 300, 1e-3f);
  scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(crt.anchoredPosition().y, 150, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-4f);
}

}  // namespace
