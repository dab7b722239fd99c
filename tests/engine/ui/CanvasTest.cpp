// The canvas lays out again only when something its last pass depended on changed, and every such change
// still shows in the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "UiTestSupport.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A column at the top-left of the screen: a text that wraps at 120 units, then three 30-unit rows.
class CanvasRelayout : public ui_test::UiTest {
 protected:
  CanvasRelayout() {
    column = &Widget(*canvasObj, "Column", {20, 100}, {120, 10});
    group = &column->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    column->AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    label = &column->CreateChild("Label").AddComponent<Text>();
    label->text = "one";
    for (const char* name : {"A", "B", "C"}) rows.push_back(&Row(name));
    loose = &Box(*canvasObj, "Loose", {400, 400}, {50, 50});
    looseText = &loose->AddComponent<Text>();
    Frames(2);
  }
  SceneObject& Row(const std::string& name) {
    SceneObject& r = column->CreateChild(name);
    r.AddComponent<Image>();
    r.AddComponent<LayoutElement>().preferredHeight = 30;
    return r;
  }
  float Top(SceneObject& o) { return RectTransform::Of(o).screenRect().yMax(); }
  float ColumnHeight() { return RectTransform::Of(*column).sizeDelta().y; }
  // From the top of `o` to the top of the next one in the column.
  float Pitch(SceneObject& o) { return RectTransform::Of(o).rect().height + group->spacing; }

  SceneObject* column = nullptr;
  VerticalLayoutGroup* group = nullptr;
  Text* label = nullptr;
  std::vector<SceneObject*> rows;
  SceneObject* loose = nullptr;
  Text* looseText = nullptr;
};

TEST_F(CanvasRelayout, SettledCanvasIsNotLaidOutWhileOnlyDrawnThingsChange) {
  EXPECT_FALSE(canvas->NeedsLayout());
  // A text no group or fitter reads, a moved plain widget, a recoloured image and a fading group are drawn
  // as they are: no pass needed.
  looseText->text = "a much longer text than before";
  loose->transform().SetLocalPosition(loose->transform().localPosition() + Vector3{5, 0, 0});
  rows[0]->GetComponent<Image>()->color = Color(1, 0, 0, 1);
  EXPECT_FALSE(canvas->NeedsLayout());
  Frames(3);
  EXPECT_FALSE(canvas->NeedsLayout());
  EXPECT_NEAR(RectTransform::Of(*loose).screenRect().xMin(), 405, 0.01f);
}

TEST_F(CanvasRelayout, EveryChangeTheLayoutReadsLaysOutAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> check;
  };
  const float rowsHeight = 90;
  float labelHeight = ColumnHeight() - rowsHeight;
  ASSERT_GT(labelHeight, 0);
  const Case cases[] = {
      {"a moved rectangle",
       [&] {
         RectTransform::Of(*column).SetAnchoredPosition({30, 100});
       },
       [&] { EXPECT_NEAR(RectTransform::Of(*rows[0]).screenRect().xMin(), 30, 0.01f); }},
      {"a changed text", [&] { label->text = "one two three four five six seven eight nine ten eleven twelve"; },
       [&] { EXPECT_GT(ColumnHeight(), rowsHeight + labelHeight + 1); }},
      {"a changed layout element", [&] { rows[1]->GetComponent<LayoutElement>()->preferredHeight = 50; },
       [&] { EXPECT_NEAR(Top(*rows[1]) - Top(*rows[2]), 50, 0.01f); }},
      {"a changed group setting", [&] { group->spacing = 7; },
       [&] { EXPECT_NEAR(Top(*rows[0]) - Top(*rows[1]), 37, 0.01f); }},
      {"a resized screen", [&] { Screen::SetSize(1000, 700); },
       [&] { EXPECT_NEAR(RectTransform::Of(*canvasObj).rect().width, 1000, 0.01f); }},
      {"a child added to the group", [&] { rows.push_back(&Row("D")); },
       [&] { EXPECT_NEAR(Top(*rows[2]) - Top(*rows[3]), Pitch(*rows[2]), 0.01f); }},
      {"a child removed from the group",
       [&] {
         world.Destroy(rows[0]);
         rows.erase(rows.begin());
       },
       [&] { EXPECT_NEAR(Top(*column) - Top(*rows[0]), Pitch(label->sceneObject()), 0.01f); }},
      {"a child switched off", [&] { rows[0]->SetActive(false); },
       [&] { EXPECT_NEAR(Top(*column) - Top(*rows[1]), Pitch(label->sceneObject()), 0.01f); }},
      {"a child switched back on", [&] { rows[0]->SetActive(true); },
       [&] { EXPECT_NEAR(Top(*rows[0]) - Top(*rows[1]), 57, 0.01f); }},
      {"children reordered", [&] { rows[2]->transform().SetAsFirstSibling(); },
       [&] { EXPECT_GT(Top(*rows[2]), Top(*rows[0])); }},
      {"a group child moved by hand",
       [&] {
         rows[1]->transform().SetLocalPosition(rows[1]->transform().localPosition() + Vector3{0, 300, 0});
       },
       [&] { EXPECT_NEAR(Top(*rows[0]) - Top(*rows[1]), 57, 0.01f); }},
  };
  // The cases run in turn on the same column, so later checks include earlier changes (row B is 50 high
  // and the spacing 7 once those cases ran).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(1);
    ASSERT_FALSE(canvas->NeedsLayout());
    c.change();
    EXPECT_TRUE(canvas->NeedsLayout());
    Frames(1);
    c.check();
    Frames(1);
    EXPECT_FALSE(canvas->NeedsLayout()) << "a pass settles";
  }
}

TEST_F(CanvasRelayout, GroupAlphaIsReadWhenDrawing) {
  auto& fade = column->AddComponent<CanvasGroup>();
  Frames(1);
  auto drawnAlpha = [&] {  // the faintest quad: those below the group
    float a = 2;
    for (const auto* list : CanvasDrawList::Frame(world).Ordered())
      for (const auto& q : list->quads) a = std::min(a, q.color.a);
    return a;
  };
  EXPECT_FLOAT_EQ(drawnAlpha(), 1);
  fade.alpha = 0.25f;
  EXPECT_FALSE(canvas->NeedsLayout());
  Frames(1);
  EXPECT_FLOAT_EQ(drawnAlpha(), 0.25f);
}

}  // namespace
