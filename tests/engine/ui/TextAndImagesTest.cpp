/*
 * Checks rich text parsing, text measuring and drawing, image fill and slicing, and loading a UI
 * hierarchy from JSON. Parsing is tested on strings alone; the drawing tests mostly call Populate
 * on a graphic and inspect the quads it emits. Populate works from rectangles that are already
 * placed, so the drawing helpers settle the canvas layout first. The effect of a canvas group's
 * alpha is read from the frame's draw lists instead, after a whole frame has run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/core/ObjectIO.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Each stretch of text with one style becomes a run, and the tags themselves vanish from the text.
TEST(RichText, TagsBecomeStyledRuns) {
  auto runs = RichText::Parse("a<color=#ff0000>b</color><b>c</b><size=30>d</size>");
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[0].hasColor);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
  EXPECT_TRUE(runs[2].bold);
  EXPECT_FLOAT_EQ(runs[3].size, 30);

  runs = RichText::Parse("Tip\n <color=red>3 S</color>");
  ASSERT_EQ(runs.size(), 2u);
  // The line break and trailing space before a tag belong to the run, so spacing survives the
  // split.
  EXPECT_EQ(runs[0].text, "Tip\n ");
  EXPECT_EQ(runs[1].text, "3 S");

  runs = RichText::Parse("<color=red>x<color=#3fff4d>y</color>z</color>");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1)) << "the outer colour comes back after the inner one closes";
}

// A tag that cannot be understood is shown as typed, so ordinary text with a "<" is not lost. That
// covers a bad colour, a negative size and a closing tag with no opener. An opening tag that is
// left unclosed is still valid, and so is a colour with eight hex digits.
TEST(RichText, MalformedTagsStayLiteral) {
  struct Case {
    const char* in;
    const char* shown;
  };
  for (Case c :
       {Case{"5 < 6", "5 < 6"}, Case{"<color=nothex>q</color>", "<color=nothex>q</color>"}, Case{"</b>x", "</b>x"},
        Case{"<size=-3>y", "<size=-3>y"}, Case{"<i>z", "z"}, Case{"<color=#00ff0080>(1/3)</color>", "(1/3)"}})
    EXPECT_EQ(RichText::Strip(c.in), c.shown) << c.in;
}

class TextTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    // Text cannot be measured without a font, so each test of this fixture is skipped, not failed,
    // where there is none.
    if (!Font::Default()) GTEST_SKIP() << "the DejaVu font is not installed";
  }
  Text& MakeText(const std::string& s, Vector2 size) {
    SceneObject& o = Widget(*canvasObj, "Text", {100, 100}, size);
    Text& t = o.AddComponent<Text>();
    t.text = s;
    t.fontSize = 20;
    return t;
  }
};

TEST_F(TextTest, SizeAndTagsChangeTheMeasuredText) {
  Text& t = MakeText("Hello", {400, 100});
  float w20 = t.preferredWidth();
  t.fontSize = 40;
  // Twice the font size gives twice the width, with one pixel of slack for glyph metrics that do
  // not scale exactly.
  EXPECT_NEAR(t.preferredWidth(), 2 * w20, 1.0f);
  t.text = "<b>Hello</b>";
  t.fontSize = 20;
  EXPECT_NEAR(t.preferredWidth(), w20, 0.01f) << "tags take no room";
  EXPECT_EQ(t.shownText(), "Hello");
  t.supportRichText = false;
  // With rich text off, the tags are ordinary characters and take up width.
  EXPECT_GT(t.preferredWidth(), w20);
}

TEST_F(TextTest, WrapsBestFitsAndAligns) {
  Text& t = MakeText("one two three four five six seven", {80, 200});
  Text::Layout l = t.ComputeLayout();
  // The 80 pixel width forces the seven words onto at least three lines, none of them wider than
  // the box apart from rounding.
  EXPECT_GT(l.lineCount, 2);
  EXPECT_LE(l.extent.x, 80.5f);

  t.resizeTextForBestFit = true;
  t.resizeTextMinSize = 4;
  t.resizeTextMaxSize = 60;
  // Now wide but only 15 high, so height is the limit and the size of 20 used so far no longer
  // fits.
  RectTransform::Of(t.sceneObject()).SetSizeDelta({400, 15});
  l = t.ComputeLayout();
  // Best fit chooses the size itself between the minimum and maximum. It must shrink below 20 to
  // meet the height, while the whole text fits on one line.
  EXPECT_LT(l.usedSize, 20);
  EXPECT_GE(l.usedSize, 4);
  EXPECT_LE(l.extent.y, 15.01f);
  EXPECT_EQ(l.lineCount, 1);

  t.resizeTextForBestFit = false;
  t.text = "X";
  t.alignment = TextAnchor::MiddleCenter;
  l = t.ComputeLayout();
  ASSERT_EQ(l.glyphs.size(), 1u);
  Rect rr = RectTransform::Of(t.sceneObject()).rect();
  // Glyph positions are local to the rectangle, hence the comparison with rect() and not with a
  // screen rectangle. The slack allows for the glyph's own side margins.
  EXPECT_NEAR(l.glyphs[0].local.center().x, rr.center().x, 2.0f) << "centred in the rectangle";
}

TEST_F(TextTest, ColourTagsColourTheirGlyphs) {
  Text& t = MakeText("<color=#ff0000>R</color>G", {200, 50});
  t.color = Color(1, 1, 1, 1);
  std::vector<CanvasDrawList::Quad> quads;
  t.Populate(quads, Color::white());
  ASSERT_EQ(quads.size(), 2u);
  // The tag replaces the text's colour for R only; G falls back to the base colour. The white tint
  // passed in changes neither.
  EXPECT_EQ(quads[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(quads[1].color, Color(1, 1, 1, 1));
  EXPECT_EQ(quads[0].texture, t.resolvedFont()->atlas().get());
}

// A text drawn before keeps its last quads; after any change it must draw what a text drawn for the first
// time with the same settings draws.
TEST_F(TextTest, RedrawAfterAChangeMatchesAFirstDraw) {
  SceneObject& panel = Widget(*canvasObj, "Panel", {100, 100}, {300, 80});
  // The text takes its size from the panel, so resizing or moving the panel alters what it draws
  // without touching the text itself.
  auto stretched = [&](const char* name) -> Text& {
    SceneObject& o = panel.CreateChild(name);
    RectTransform& r = RectTransform::Of(o);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    Text& t = o.AddComponent<Text>();
    t.text = "Speed 120";
    t.fontSize = 20;
    return t;
  };
  auto draw = [&](const Text& t, Color tint) {
    canvas->EnsureLayout();  // as a frame's drawing does: rectangles placed first
    std::vector<CanvasDrawList::Quad> q;
    t.Populate(q, tint);
    return q;
  };
  struct Case {
    const char* what;
    std::function<void(Text&)> change;
    // A change to what both texts share, here the panel. It defaults to nothing, so cases that
    // alter only the text can leave it out.
    std::function<void()> shared = [] {};
    Color tint = Color::white();
  };
  const Case cases[] = {
      {"text", [](Text& t) { t.text = "Speed 121"; }},
      {"colour", [](Text& t) { t.color = Color(1, 0, 0, 0.999f); }},
      {"size", [](Text& t) { t.fontSize = 31; }},
      {"alignment", [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
      {"style", [](Text& t) { t.fontStyle = FontStyle::BoldAndItalic; }},
      {"line spacing", [](Text& t) { t.lineSpacing = 1.5f; }},
      {"best fit", [](Text& t) { t.resizeTextForBestFit = true; }},
      {"tint", [](Text&) {}, [] {}, Color(1, 1, 1, 0.5f)},
      {"parent size", [](Text&) {}, [&] { RectTransform::Of(panel).SetSizeDelta({120, 40}); }},
      {"parent moved", [](Text&) {}, [&] { panel.transform().SetPosition(panel.transform().position() + Vector3{7, 3, 0}); }},
  };
  // The panel keeps its changes from one case to the next. That does no harm to the comparison,
  // since both texts sit in the same panel when they are compared.
  for (const Case& c : cases) {
    Text& drawn = stretched("Drawn");
    (void)draw(drawn, Color::white());
    // Runs after the first draw, so that text already holds quads made for the old panel. The
    // fresh text is created only afterwards and has no earlier quads to reuse.
    c.shared();
    Text& fresh = stretched("Fresh");
    c.change(drawn);
    c.change(fresh);
    const auto again = draw(drawn, c.tint), first = draw(fresh, c.tint);
    ASSERT_EQ(again.size(), first.size()) << c.what;
    // Two empty results would match without showing anything, so there must be at least one quad
    // to compare.
    ASSERT_FALSE(first.empty()) << c.what;
    for (size_t i = 0; i < first.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        // Exact comparison: the same settings must give the same numbers, whether or not the text
        // was drawn before.
        EXPECT_EQ(again[i].corners[k], first[i].corners[k]) << c.what << " quad " << i;
        EXPECT_EQ(again[i].uvs[k], first[i].uvs[k]) << c.what << " quad " << i;
      }
      EXPECT_EQ(again[i].color, first[i].color) << c.what << " quad " << i;
    }
    world.DestroyImmediate(&drawn.sceneObject());
    world.DestroyImmediate(&fresh.sceneObject());
  }
}

class ImageTest : public ui_test::UiTest {
 protected:
  // Calls the image directly, so the quads carry its own colour with a white tint and no canvas
  // group fading.
  std::vector<CanvasDrawList::Quad> Draw(Image& img) {
    std::vector<CanvasDrawList::Quad> q;
    canvas->EnsureLayout();
    img.Populate(q, Color::white());
    return q;
  }
};

TEST_F(ImageTest, FilledImagesDrawOnlyTheirFilledPart) {
  SceneObject& o = Box(*canvasObj, "Bar", {100, 100}, {200, 20});
  Image& img = *o.GetComponent<Image>();
  img.type = Image::Type::Filled;
  img.fillMethod = Image::FillMethod::Horizontal;
  img.SetFillAmount(0.25f);
  auto q = Draw(img);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_FLOAT_EQ(q[0].corners[0].x, 100);
  // The bar spans x 100 to 300, and a quarter of 200 is 50, so the fill ends at 150. Corner 0 is
  // the lower left and corner 2 the one opposite.
  EXPECT_FLOAT_EQ(q[0].corners[2].x, 150);
  img.fillOrigin = static_cast<int>(Image::OriginHorizontal::Right);
  // Filling from the right keeps the same 50 pixels at the other end: 300 - 50 = 250.
  EXPECT_FLOAT_EQ(Draw(img)[0].corners[0].x, 250);
  img.SetFillAmount(3);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);
  img.SetFillAmount(0);
  // An empty fill emits no quad at all, not one of zero width.
  EXPECT_TRUE(Draw(img).empty());

  // A quarter of a radial fill from the top, clockwise, covers the top-right quarter only.
  RectTransform::Of(o).SetSizeDelta({100, 100});
  img.fillMethod = Image::FillMethod::Radial360;
  // fillOrigin is a plain integer whose meaning depends on the fill method, so it has to be set
  // again when the method changes.
  img.fillOrigin = static_cast<int>(Image::Origin360::Top);
  img.SetFillAmount(0.25f);
  q = Draw(img);
  ASSERT_FALSE(q.empty());
  for (const auto& quad : q)
    for (const auto& c : quad.corners) {
      // The square now spans 100 to 200 on both axes with its centre at 150, so no corner may lie
      // left of or below the centre.
      EXPECT_GE(c.x, 150 - 1e-3f);
      EXPECT_GE(c.y, 150 - 1e-3f);
    }
}

TEST_F(ImageTest, SlicedImageKeepsItsBordersAndCanvasGroupsFadeIt) {
  auto tex = std::make_shared<Texture2D>(30, 30);
  // A border of 10 on each side cuts the 30 by 30 sprite into a three by three grid.
  auto sprite = Sprite::Create(tex, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, Vector4{10, 10, 10, 10});
  SceneObject& o = Box(*canvasObj, "Panel", {100, 100}, {200, 80});
  Image& img = *o.GetComponent<Image>();
  img.sprite = sprite;
  img.type = Image::Type::Sliced;
  auto q = Draw(img);
  ASSERT_EQ(q.size(), 9u);
  EXPECT_FLOAT_EQ(q[0].corners[2].x - q[0].corners[0].x, 10) << "corner pieces keep the sprite's border";
  // Quad 4 is the centre piece; it takes the width the two borders leave: 200 - 10 - 10 = 180.
  EXPECT_FLOAT_EQ(q[4].corners[2].x - q[4].corners[0].x, 180);
  img.fillCenter = false;
  EXPECT_EQ(Draw(img).size(), 8u);

  o.AddComponent<CanvasGroup>().alpha = 0.5f;
  img.color = Color(1, 1, 1, 0.8f);
  // Group alpha is applied when the frame gathers its draw lists, so a frame has to run before
  // they are read.
  Frames(1);
  auto lists = CanvasDrawList::Frame(world).Ordered();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0]->quads.size(), 8u);
  // The image's alpha and the group's multiply: 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(lists[0]->quads[0].color.a, 0.4f, 1e-5f);
}

// Loaded values go through the same limits as values set in code, and enums are given by name.
TEST_F(ImageTest, UiLayoutsLoadFromJsonRecords) {
  Json record = Json::parse(R"({
    "name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 3, "uiScaleMode": "ScaleWithScreenSize"}],
    "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [160, 40],
         "anchoredPosition": [0, -50]},
        {"type": "Image", "color": "#3fff4d", "fillAmount": 7},
        {"type": "Button", "interactable": false, "colors": {"fadeDuration": 0}}],
       "children": [{"name": "Label", "components": [
         {"type": "Text", "text": "<b>PLAY</b>", "alignment": "MiddleCenter", "fontSize": 24}]}]},
      {"name": "Volume", "components": [
        {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": true, "value": 42.4,
         "direction": "BottomToTop"}]}]})");
  ObjectTemplate tmpl;
  tmpl.root = record;
  SceneObject* menu = world.Instantiate(tmpl);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 3);
  SceneObject* play = menu->Find("Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(RectTransform::Of(*play).sizeDelta(), Vector2(160, 40));
  EXPECT_FALSE(play->GetComponent<Button>()->interactable());
  // The record asks for 7.
  EXPECT_FLOAT_EQ(play->GetComponent<Image>()->fillAmount(), 1) << "clamped on load";
  EXPECT_EQ(play->GetComponent<Image>()->color, Color(0x3f / 255.0f, 1, 0x4d / 255.0f, 1));
  Text* label = menu->Find("Play/Label")->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(label->shownText(), "PLAY");
  Slider* volume = menu->Find("Volume")->GetComponent<Slider>();
  // wholeNumbers applies on load as well, so 42.4 becomes 42.
  EXPECT_FLOAT_EQ(volume->value(), 42);
  EXPECT_EQ(volume->direction, Slider::Direction::BottomToTop);
  // Screen-space placement: centre of an 800x600 screen, 50 below it.
  auto r = RectTransform::Of(*play).screenRect();
  EXPECT_NEAR(r.center().x, 400, 0.01f);
  // Anchored to the middle of the screen at y = 300, then moved down by 50, which gives 250 with y
  // pointing up.
  EXPECT_NEAR(r.center().y, 250, 0.01f);
}

}  // namespace
