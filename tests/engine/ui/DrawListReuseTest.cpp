// A canvas that drew a frame keeps its list and writes again only what changed: after any change its list
// must hold exactly what a canvas drawn for the first time in the same state draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// One of each kind of graphic, a fading group and a mask that cuts through what it holds.
struct Hud {
  std::shared_ptr<Texture2D> atlas, other;
  std::shared_ptr<Sprite> frame, icon;
  SceneObject* root = nullptr;
  Image* panel = nullptr;  // sliced
  Image* bar = nullptr;    // filled from the left
  Image* dial = nullptr;   // radial fill
  Text* label = nullptr;
  RawImage* map = nullptr;
  SceneObject* first = nullptr;  // two siblings that overlap, for order
  SceneObject* second = nullptr;
  CanvasGroup* group = nullptr;
  Image* faded = nullptr;
  SceneObject* viewport = nullptr;  // the mask
  Image* clipped = nullptr;
  Text* clippedText = nullptr;
};

class DrawListReuse : public ui_test::UiTest {
 protected:
  // Both the kept and the fresh canvas share the textures and sprites, so their quads name the same ones.
  struct Assets {
    std::shared_ptr<Texture2D> atlas = std::make_shared<Texture2D>(64, 64);
    std::shared_ptr<Texture2D> other = std::make_shared<Texture2D>(32, 32);
    std::shared_ptr<Sprite> frame = Sprite::Create(atlas, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, {8, 8, 8, 8});
    std::shared_ptr<Sprite> icon = Sprite::Create(atlas, Rect(32, 32, 16, 16));
  };

  Hud Build(const std::string& name, const Assets& a) {
    Hud h;
    h.atlas = a.atlas, h.other = a.other, h.frame = a.frame, h.icon = a.icon;
    h.root = &world.CreateObject(name);
    h.root->AddComponent<Canvas>();
    h.panel = &Image_(Box(*h.root, "Panel", {20, 20}, {300, 120}));
    h.panel->sprite = a.frame;
    h.panel->type = Image::Type::Sliced;
    h.bar = &Image_(Box(*h.root, "Bar", {40, 40}, {200, 16}));
    h.bar->type = Image::Type::Filled;
    h.bar->fillMethod = Image::FillMethod::Horizontal;
    h.bar->SetFillAmount(0.4f);
    h.dial = &Image_(Box(*h.root, "Dial", {400, 40}, {80, 80}));
    h.dial->sprite = a.icon;
    h.dial->type = Image::Type::Filled;
    h.dial->SetFillAmount(0.3f);
    SceneObject& label = Widget(*h.root, "Label", {40, 70}, {200, 30});
    h.label = &label.AddComponent<Text>();
    h.label->text = "Speed 120";
    h.label->fontSize = 20;
    SceneObject& map = Widget(*h.root, "Map", {600, 400}, {150, 150});
    h.map = &map.AddComponent<RawImage>();
    h.map->texture = a.other;
    h.first = &Box(*h.root, "First", {500, 200}, {60, 60});
    h.second = &Box(*h.root, "Second", {520, 220}, {60, 60});
    Image_(*h.second).color = Color(0, 0, 1, 1);
    SceneObject& fade = Widget(*h.root, "Fade", {100, 300}, {200, 100});
    h.group = &fade.AddComponent<CanvasGroup>();
    h.group->alpha = 0.5f;
    h.faded = &Image_(Box(fade, "Faded", {10, 10}, {50, 50}));
    h.viewport = &Widget(*h.root, "Viewport", {300, 300}, {100, 100});
    h.viewport->AddComponent<RectMask2D>();
    h.clipped = &Image_(Box(*h.viewport, "Clipped", {50, 50}, {100, 100}));
    SceneObject& ct = Widget(*h.viewport, "ClippedText", {-20, 20}, {200, 40});
    h.clippedText = &ct.AddComponent<Text>();
    h.clippedText->text = "cut by the mask";
    h.clippedText->fontSize = 18;
    return h;
  }
  static Image& Image_(SceneObject& o) { return *o.GetComponent<Image>(); }

  std::vector<CanvasDrawList::Quad> ListOf(const std::string& name) {
    for (const auto* l : CanvasDrawList::Frame(world).Ordered())
      if (l->name == name) return l->quads;
    ADD_FAILURE() << "no list for " << name;
    return {};
  }
  static bool Same(const std::vector<CanvasDrawList::Quad>& a, const std::vector<CanvasDrawList::Quad>& b,
                   std::string& why) {
    if (a.size() != b.size()) {
      why = std::to_string(a.size()) + " quads against " + std::to_string(b.size());
      return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(&a[i], &b[i], sizeof(CanvasDrawList::Quad)) != 0) {
        why = "quad " + std::to_string(i) + " differs";
        return false;
      }
    return true;
  }
};

TEST_F(DrawListReuse, EveryKindOfChangeDrawsWhatAFreshCanvasDraws) {
  struct Case {
    const char* what;
    std::function<void(Hud&)> change;
  };
  const Case cases[] = {
      {"text", [](Hud& h) { h.label->text = "Speed 121"; }},
      {"longer text", [](Hud& h) { h.label->text = "Speed 1210 km/h"; }},
      {"colour", [](Hud& h) { h.bar->color = Color(1, 0, 0, 1); }},
      {"smallest alpha step", [](Hud& h) { h.bar->color.a = std::nextafter(1.0f, 0.0f); }},
      {"text colour", [](Hud& h) { h.label->color = Color(0, 1, 0, 1); }},
      {"sprite", [](Hud& h) { h.panel->sprite = h.icon; }},
      {"sprite edited in place", [](Hud& h) { h.icon->rect = Rect(0, 32, 16, 16); }},
      {"slice border edited", [](Hud& h) { h.frame->border = {4, 4, 12, 12}; }},
      {"texture of a raw image", [](Hud& h) { h.map->texture = h.atlas; }},
      {"uv rect", [](Hud& h) { h.map->uvRect = Rect(0.25f, 0.25f, 0.5f, 0.5f); }},
      {"fill amount", [](Hud& h) { h.bar->SetFillAmount(0.75f); }},
      {"radial fill amount", [](Hud& h) { h.dial->SetFillAmount(0.8f); }},
      {"fill origin", [](Hud& h) { h.dial->fillOrigin = 2; }},
      {"fill direction", [](Hud& h) { h.dial->fillClockwise = false; }},
      {"image type", [](Hud& h) { h.bar->type = Image::Type::Simple; }},
      {"rect size", [](Hud& h) { RectTransform::Of(h.bar->sceneObject()).SetSizeDelta({250, 20}); }},
      {"moved by its transform",
       [](Hud& h) {
         Transform& t = h.label->transform();
         t.SetLocalPosition(t.localPosition() + Vector3{13, -4, 0});
       }},
      {"turned",
       [](Hud& h) { h.first->transform().SetLocalRotation(Quaternion::AngleAxis(20, {0, 0, 1})); }},
      {"graphic disabled", [](Hud& h) { h.bar->SetEnabled(false); }},
      {"object switched off", [](Hud& h) { h.first->SetActive(false); }},
      {"sibling order", [](Hud& h) { h.first->transform().SetAsLastSibling(); }},
      {"canvas group alpha", [](Hud& h) { h.group->alpha = 0.25f; }},
      {"canvas group hides", [](Hud& h) { h.group->alpha = 0; }},
      {"canvas group disabled", [](Hud& h) { h.group->SetEnabled(false); }},
      {"mask moved",
       [](Hud& h) {
         Transform& t = h.viewport->transform();
         t.SetLocalPosition(t.localPosition() + Vector3{-30, 10, 0});
       }},
      {"mask resized", [](Hud& h) { RectTransform::Of(*h.viewport).SetSizeDelta({60, 160}); }},
      {"mask removed", [](Hud& h) { h.viewport->GetComponent<RectMask2D>()->SetEnabled(false); }},
      {"tint", [](Hud& h) { h.faded->CrossFadeColor(Color(1, 0, 0, 0.5f), 0); }},
      {"graphic destroyed", [](Hud& h) { World::Current().DestroyImmediate(h.second); }},
      {"graphic added in front",
       [](Hud& h) {
         SceneObject& o = h.root->CreateChild("New");
         testing_support::PlaceInPixels(o, {10, 500}, {40, 40});
         o.AddComponent<Image>().color = Color(1, 1, 0, 1);
         o.transform().SetAsFirstSibling();
       }},
  };
  for (const Case& c : cases) {
    Assets a;
    Hud kept = Build("Kept", a);
    Frames(2);  // the second frame draws from what the first one kept
    const auto before = ListOf("Kept");
    ASSERT_FALSE(before.empty()) << c.what;
    c.change(kept);
    Hud fresh = Build("Fresh", a);
    c.change(fresh);
    Frames(1);
    const auto again = ListOf("Kept"), first = ListOf("Fresh");
    std::string why;
    EXPECT_TRUE(Same(again, first, why)) << c.what << ": " << why;
    EXPECT_FALSE(Same(before, again, why)) << c.what << ": the change should show";
    // And a frame after, with nothing changed, it stays so.
    Frames(1);
    EXPECT_TRUE(Same(ListOf("Kept"), ListOf("Fresh"), why)) << c.what << ", a frame later: " << why;
    world.DestroyImmediate(kept.root);
    world.DestroyImmediate(fresh.root);
  }
}

// A list handed back by the draw lists after a canvas was switched off and on, or after the lists were
// dropped, must not be taken for the one the canvas left.
TEST_F(DrawListReuse, ListsDroppedOrForgottenAreDrawnAfresh) {
  Assets a;
  Hud h = Build("Kept", a);
  Frames(2);
  const auto drawn = ListOf("Kept");
  std::string why;

  h.root->GetComponent<Canvas>()->SetEnabled(false);
  Frames(1);
  for (const auto* l : CanvasDrawList::Frame(world).Ordered()) EXPECT_NE(l->name, "Kept") << "a disabled canvas";
  h.label->text = "changed while off";
  h.root->GetComponent<Canvas>()->SetEnabled(true);
  Frames(1);
  Hud fresh = Build("Fresh", a);
  fresh.label->text = "changed while off";
  Frames(1);
  EXPECT_TRUE(Same(ListOf("Kept"), ListOf("Fresh"), why)) << "after switching back on: " << why;

  CanvasDrawList::Frame(world).Clear();
  Frames(1);
  EXPECT_TRUE(Same(ListOf("Kept"), ListOf("Fresh"), why)) << "after the lists were dropped: " << why;
  EXPECT_FALSE(Same(ListOf("Kept"), drawn, why));
}

// The canvas hears its graphics' moves instead of asking every frame: moves frame after frame, two in one
// frame, moves of a parent and of a transform someone else already listens to must all show. Each frame's
// list must be what the same canvas draws once it is made to look at everything again.
TEST_F(DrawListReuse, MovesShowFrameAfterFrame) {
  Assets a;
  Hud h = Build("Kept", a);
  std::vector<uint32_t> otherListener;
  h.first->transform().ListenForMoves(&otherListener, 1);  // this one the canvas must ask for
  auto nudge = [](Transform& t, float dx) { t.SetLocalPosition(t.localPosition() + Vector3{dx, 0, 0}); };
  Frames(2);
  for (int i = 1; i <= 6; ++i) {
    const auto before = ListOf("Kept");
    nudge(h.label->transform(), 3);
    if (i % 2) nudge(h.label->transform(), -1);                  // twice in one frame
    if (i % 3 == 0) nudge(h.group->transform(), 2);             // the parent of a graphic
    if (i % 2 == 0) nudge(h.first->transform(), 1);             // heard by another listener
    Frames(1);
    const auto heard = ListOf("Kept");
    std::string why;
    EXPECT_FALSE(Same(before, heard, why)) << "move " << i << " should show";
    if (i % 2 == 0) {
      // Every other time the canvas is made to collect and look at everything again, so both the first
      // frame after a pass and frames long after one are checked.
      RectTransform::MarkChanged();
      Frames(1);
      EXPECT_TRUE(Same(heard, ListOf("Kept"), why)) << "after move " << i << ": " << why;
    } else {
      Frames(1);
      EXPECT_TRUE(Same(heard, ListOf("Kept"), why)) << "a frame after move " << i << ": " << why;
    }
  }
  const auto settled = ListOf("Kept");
  RectTransform::MarkChanged();
  Frames(1);
  std::string why;
  EXPECT_TRUE(Same(settled, ListOf("Kept"), why)) << "at the end: " << why;
  h.first->transform().ListenForMoves(nullptr, 0);
}

// A canvas that goes lets go of the transforms it listened to: they outlive it and move on.
TEST_F(DrawListReuse, ACanvasGoneLeavesNoListenerBehind) {
  for (bool destroy : {false, true}) {
    Assets a;
    Hud h = Build("Kept", a);
    Frames(2);
    Transform& label = h.label->transform();
    ASSERT_NE(label.moveQueue(), nullptr) << "the canvas should be listening";
    Canvas* c = h.root->GetComponent<Canvas>();
    if (destroy) world.DestroyImmediate(c);
    else c->SetEnabled(false);
    EXPECT_EQ(label.moveQueue(), nullptr) << (destroy ? "destroyed" : "disabled");
    label.SetLocalPosition(label.localPosition() + Vector3{5, 0, 0});
    Frames(1);
    world.DestroyImmediate(h.root);
  }
}

}  // namespace
