// The UI toolkit: raycast and pointer dispatch over 2,000 widgets against a plain linear scan of their
// rectangles; and one frame of layout and draw-list building for a 500-widget canvas against writing the
// same number of quads from rectangles known in advance; and the frame's UI step for that canvas when
// nothing in it changed, and when one image's colour changes every frame, against the same baseline.
#include <functional>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

constexpr int kCols = 50, kRows = 40;  // 2,000 widgets
// The grid of 50 columns by 16 and 40 rows by 15 covers exactly the 800 by 600 screen that
// ClickScene sets.
constexpr float kCellW = 16, kCellH = 15;

// Anchors and pivot all sit at (0, 0), so pos is the offset of the widget's own corner from its
// parent's corner and the rectangle needs no further correction. That lets ClickScene record the
// same numbers in rects without asking the layout.
SceneObject& Place(SceneObject& parent, Vector2 pos, Vector2 size) {
  SceneObject& o = parent.CreateChild("W");
  auto& rt = RectTransform::Of(o);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return o;
}

// The widgets, rects and handlers are filled in one loop, so cell y * 50 + x has the same index in
// both vectors. The listeners and handlers capture this, so the scene must stay at one address for
// as long as they can be called.
struct ClickScene {
  World world;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  int clicks = 0;
  std::vector<Rect> rects;
  std::vector<std::function<void()>> handlers;
  ClickScene() {
    Screen::SetSize(800, 600);
    SceneObject& c = world.CreateObject("Canvas");
    canvas = &c.AddComponent<Canvas>();
    events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
    // The benchmarks hand pointer positions in themselves, so the event system is told not to read
    // input.
    events->readInput = false;
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kCols; ++x) {
        Vector2 p{x * kCellW, y * kCellH};
        // One unit less than the cell each way, 15 by 14, leaves a gap between neighbours, so no
        // two widgets overlap or share an edge.
        SceneObject& w = Place(c, p, {kCellW - 1, kCellH - 1});
        w.AddComponent<Image>();
        w.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        rects.emplace_back(p.x, p.y, kCellW - 1, kCellH - 1);
        handlers.emplace_back([this] { ++clicks; });
      }
    // One step before any timing keeps the first-frame work of 2,000 new widgets out of the
    // measured loops.
    world.Step(0.02f);
  }
  Vector2 Point(int i) const {
    int cell = (i * 7919) % (kCols * kRows);
    // Splits the cell into column and row, then moves 5 units in from its corner, which lies
    // inside the 15 by 14 widget and not in the gap. Cell 1919 is column 19, row 38, and gives the
    // point (309, 575).
    return {(cell % kCols) * kCellW + 5, (cell / kCols) * kCellH + 5};
  }
  // The baseline: topmost rectangle under the point by a reverse scan.
  int Scan(Vector2 p) const {
    // The test comes before the decrement, so the unsigned index stops at 0 instead of wrapping,
    // and an empty list falls through to -1. The cost depends on the cell: the last one is found
    // at the first test, the first one after 2,000.
    for (size_t i = rects.size(); i-- > 0;)
      if (rects[i].Contains(p)) return static_cast<int>(i);
    return -1;
  }
};

// Built on the first call, which each benchmark makes ahead of its timed loop. The scene and its
// click count are then shared by the raycast and click benchmarks.
ClickScene& Clicks() {
  static ClickScene s;
  return s;
}

void BM_RaycastAll(benchmark::State& state) {
  ClickScene& s = Clicks();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.events->RaycastAll(s.Point(i++)));
}
BENCHMARK(BM_RaycastAll);

// Counts from 0 like BM_RaycastAll, so both sides are asked about the same sequence of points.
void BM_BaselineScan(benchmark::State& state) {
  ClickScene& s = Clicks();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.Scan(s.Point(i++)));
}
BENCHMARK(BM_BaselineScan);

void BM_ClickDispatch(benchmark::State& state) {
  ClickScene& s = Clicks();
  int i = 0;
  for (auto _ : state) {
    Vector2 p = s.Point(i++);
    // Press and release use the same pointer and the same point, so both fall on one widget and
    // make a click.
    s.events->PointerDown(0, p);
    s.events->PointerUp(0, p);
  }
  benchmark::DoNotOptimize(s.clicks);
}
BENCHMARK(BM_ClickDispatch);

// Down and up each find their target; the click calls its handler.
void BM_BaselineClick(benchmark::State& state) {
  ClickScene& s = Clicks();
  int i = 0;
  for (auto _ : state) {
    Vector2 p = s.Point(i++);
    int down = s.Scan(p);
    int up = s.Scan(p);
    // Two misses are also equal, both -1, so the sign is tested first; cast to size_t, -1 would
    // index far past the handlers.
    if (down >= 0 && down == up) s.handlers[static_cast<size_t>(down)]();
  }
  benchmark::DoNotOptimize(s.clicks);
}
BENCHMARK(BM_BaselineClick);

// One canvas of nested layout groups, with the rectangles of its first draw list kept as the
// baseline's input. The layout, frame and quad benchmarks all share it, so what one leaves changed
// the next one sees.
struct LayoutScene {
  World world;
  Canvas* canvas = nullptr;
  std::vector<CanvasDrawList::Quad> quads;
  std::vector<Rect> rects;
  LayoutScene() {
    Screen::SetSize(1280, 720);
    SceneObject& c = world.CreateObject("Canvas");
    canvas = &c.AddComponent<Canvas>();
    canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    SceneObject& list = c.CreateChild("List");
    auto& lrt = RectTransform::Of(list);
    // Anchors at opposite corners with a zero size delta stretch the list over the whole canvas.
    lrt.SetAnchors({0, 0}, {1, 1});
    lrt.SetSizeDelta({0, 0});
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    v.spacing = 1;
    // Spare height is not shared out among the rows: 125 preferred heights of 4 and 124 gaps of 1
    // ask for 624 units.
    v.childForceExpandHeight = false;
    // 125 rows of a background, two icons and a label: 500 widgets.
    for (int r = 0; r < 125; ++r) {
      SceneObject& row = list.CreateChild("Row");
      RectTransform::Of(row);
      row.AddComponent<Image>();
      row.AddComponent<LayoutElement>().preferredHeight = 4;
      row.AddComponent<HorizontalLayoutGroup>().spacing = 2;
      for (int k = 0; k < 2; ++k) {
        SceneObject& icon = row.CreateChild("Icon");
        RectTransform::Of(icon);
        icon.AddComponent<Image>();
      }
      SceneObject& label = row.CreateChild("Label");
      RectTransform::Of(label);
      Text& t = label.AddComponent<Text>();
      t.text = "Row " + std::to_string(r);
      t.fontSize = 4;
    }
    world.Step(0.02f);
    // Room is taken once here; clear() keeps the capacity, so later builds that fit do not
    // allocate for the vector.
    quads.reserve(4096);
    canvas->UpdateLayout();
    canvas->BuildDrawList(quads);
    // Corners 0 and 2 are opposite, so they span the whole quad. There is one rectangle per quad,
    // not per widget, which gives the baseline the same number of quads to write.
    for (const auto& q : quads)
      rects.push_back(Rect::MinMaxRect(q.corners[0].x, q.corners[0].y, q.corners[2].x, q.corners[2].y));
  }
};

LayoutScene& Layouts() {
  static LayoutScene s;
  return s;
}

void BM_LayoutAndDrawList500(benchmark::State& state) {
  LayoutScene& s = Layouts();
  for (auto _ : state) {
    RectTransform::MarkChanged();  // as after any change: a full pass
    s.canvas->UpdateLayout();
    s.quads.clear();
    s.canvas->BuildDrawList(s.quads);
    benchmark::DoNotOptimize(s.quads.data());
  }
  state.counters["quads"] = static_cast<double>(s.quads.size());
}
BENCHMARK(BM_LayoutAndDrawList500);

void BM_BaselineQuads500(benchmark::State& state) {
  LayoutScene& s = Layouts();
  std::vector<CanvasDrawList::Quad> out;
  out.reserve(s.rects.size());
  for (auto _ : state) {
    out.clear();
    for (const Rect& r : s.rects) out.push_back(CanvasDrawList::Quad::FromRect(r));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BaselineQuads500);

// The frame's UI step as the world runs it: this frame's lists start empty, then every canvas submits.
void UiFrame(LayoutScene& s) {
  CanvasDrawList::Frame(s.world).OnFrameStart();
  UISystem::Of(s.world).Render();
}

void BM_UnchangedFrame500(benchmark::State& state) {
  LayoutScene& s = Layouts();
  // An untimed frame first takes up whatever an earlier benchmark marked as changed, so the timed
  // frames start from a settled canvas.
  UiFrame(s);
  for (auto _ : state) {
    UiFrame(s);
    benchmark::DoNotOptimize(CanvasDrawList::Frame(s.world).quadCount());
  }
}
BENCHMARK(BM_UnchangedFrame500);

void BM_OneColourChangesFrame500(benchmark::State& state) {
  LayoutScene& s = Layouts();
  // Child 0 of the canvas is the list and its child 60 is a row, whose own Image is the
  // background. A change to the order of creation in LayoutScene would move this.
  Image* img = s.canvas->sceneObject().children()[0]->children()[60]->GetComponent<Image>();
  UiFrame(s);
  int i = 0;
  for (auto _ : state) {
    // Odd frames are red and even ones white, so the colour differs from one timed frame to the
    // next.
    img->color = (++i & 1) ? Color(1, 0, 0, 1) : Color::white();
    UiFrame(s);
    benchmark::DoNotOptimize(CanvasDrawList::Frame(s.world).quadCount());
  }
  // An odd number of iterations ends on red, and the scene outlives this benchmark.
  img->color = Color::white();
}
BENCHMARK(BM_OneColourChangesFrame500);

}  // namespace

// Each entry gives a result name, the measured benchmark and its baseline. The last two are
// strings that must match the registered function names, so a renamed benchmark has to be renamed
// here too.
int main(int argc, char** argv) {
  return bench::Main(argc, argv,
                     {{"ui_raycast_2000_widgets", "BM_RaycastAll", "BM_BaselineScan"},
                      {"ui_click_dispatch_2000_widgets", "BM_ClickDispatch", "BM_BaselineClick"},
                      {"ui_layout_and_draw_list_500_widgets", "BM_LayoutAndDrawList500", "BM_BaselineQuads500"},
                      {"ui_unchanged_frame_500_widgets", "BM_UnchangedFrame500", "BM_BaselineQuads500"},
                      {"ui_one_colour_changed_frame_500_widgets", "BM_OneColourChangesFrame500",
                       "BM_BaselineQuads500"}});
}
