#pragma once
// Root of a UI tree drawn in screen space, scaled to the screen, sorted against other canvases; or, in world
// space, a flat panel placed by its transform and drawn in the 3D view.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CanvasGroup;
class Graphic;

class Canvas final : public Component {
 public:
  CD_COMPONENT(Canvas, Component)
  // Camera canvases are laid out and drawn like overlays. World canvases keep their own size and transform
  // and are drawn in 3D, depth-tested, by every camera whose culling mask holds their layer. Only screen
  // canvases are raycast.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  ///< higher draws later and is hit first
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;                  ///< ConstantPixelSize: pixels per UI unit
  Vector2 referenceResolution{800, 600};  ///< ScaleWithScreenSize: the layout's design size (UI units)
  float matchWidthOrHeight = 0;           ///< ScaleWithScreenSize: 0 follows width, 1 height
  bool faceCamera = false;                ///< WorldSpace: drawn turned to each camera that draws it
  CD_FIELDS(renderMode, sortingOrder, uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight, faceCamera)

  Canvas();
  ~Canvas() override;

  // Pixels per UI unit for the current screen.
  float effectiveScaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RectTransform& rectTransform() const;
  bool drawsOnScreen() const { return renderMode != RenderMode::WorldSpace; }

  // Sizes the root to the screen, runs layout groups and fitters and syncs every rectangle below.
  void UpdateLayout();
  // Lays out when anything the last pass depended on changed: a rectangle, the objects and components
  // below (activity, order, children), what texts, images and layout elements ask for, the groups' and
  // fitters' settings, a group's child moved by hand, or the screen size. The frame and raycasts call it.
  void EnsureLayout();
  // Whether EnsureLayout would lay out now.
  bool NeedsLayout() const;
  // Sizes and places a root canvas's rectangle from the screen.
  void SyncRoot();
  // Appends this canvas's quads, in hierarchy order: screen pixels, or for a world canvas points of its own
  // plane (its local x, y).
  void BuildDrawList(std::vector<CanvasDrawList::Quad>& out);
  // A root screen canvas's list for this frame: the one it kept, with only what changed written again.
  void Submit(CanvasDrawList& lists);
  // A root world canvas's list: its quads and where the back end puts them.
  void SubmitWorld(CanvasDrawList& lists);
  // Graphics below this canvas in hierarchy (drawing) order, as of the last layout pass.
  const std::vector<Graphic*>& graphics() const { return graphics_; }

  // Lays out every canvas of the current world now.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  struct HitShape {
    Ref<Graphic> graphic;
    int groupIndex = -1;       // into groups_: the innermost canvas group above it
    uint64_t changeCount = 0;  // the transform's count when `corners` was computed
    std::array<Vector2, 4> corners{};
    Rect bounds;
    bool axisAligned = true;
    int clipIndex = -1;  // into masks_ and clips_
    bool watched = false;   // this canvas hears the moves of the graphic's transform
    bool poseKept = false;  // watched, and no move heard since the graphic was last asked for its quads
  };
  // A transform whose moves this canvas hears, and the shapes (consecutive) of its object's graphics.
  struct Watch {
    Ref<Transform> transform;
    size_t first = 0, count = 0;
  };
  // Groups and masks are kept, not their values: alphas and mask rectangles are read when drawing.
  struct GroupLink {
    Ref<CanvasGroup> group;
    int parent = -1;
  };
  struct MaskLink {
    Ref<RectTransform> rect;
    int parent = -1;
  };
  void SyncRootNow();
  void Unwatch();
  void TakeMoves();
  void CollectGraphics();
  void Collect(SceneObject& obj, int clip, int group);
  void RefreshShape(HitShape& s) const;
  void RefreshClips();
  void RefreshGroupAlphas();
  // Brings `quads`, the list as this left it last time (`fresh`: new or emptied), up to date.
  void UpdateDrawList(std::vector<CanvasDrawList::Quad>& quads, bool fresh);
  // Appends `g`'s quads for `tint`, cut to the shape's mask.
  void AppendClipped(std::vector<CanvasDrawList::Quad>& out, const std::vector<CanvasDrawList::Quad>& quads,
                     const HitShape& s) const;

  std::vector<Graphic*> graphics_;
  mutable std::vector<HitShape> shapes_;
  std::vector<GroupLink> groups_;
  std::vector<float> groupAlphas_;
  std::vector<MaskLink> masks_;
  std::vector<Rect> clips_;  // screen rectangles of the masks, intersected down the tree
  uint64_t laidOutGeneration_ = 0;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  bool laidOut_ = false;
  size_t lastQuadCount_ = 0;
  struct RootKey {
    uint64_t structure, generation, pose;
    int width, height, renderMode, scaleMode;
    float scaleFactor, match;
    Vector2 reference;
  };
  mutable Ref<RectTransform> rect_;  // on the same object; looked up once
  RootKey syncedKey_{};
  bool synced_ = false;
  mutable uint64_t rootCheckedAt_ = 0;  // SceneObject::structureChangeCount() when root_ was found
  mutable bool root_ = false;
  // Where each shape's quads sit in the kept list, and which quads they are (the graphic's draw stamp, 0
  // for nothing drawn, and the mask rectangle they were cut to).
  struct DrawnRange {
    uint64_t stamp = ~uint64_t{0};
    size_t first = 0, count = 0;
    bool clipped = false;
    Rect clip;
  };
  std::vector<DrawnRange> drawnRanges_;
  Vector3 worldScale_;  // a world canvas's lossy scale at worldScalePose_
  uint64_t worldScalePose_ = 0;
  bool worldScaleValid_ = false;
  std::vector<Watch> watches_;
  std::vector<uint32_t> moved_;  // tags (into watches_) of the transforms that moved since they were read
  const std::vector<CanvasDrawList::Quad>* drawnList_ = nullptr;
  std::vector<CanvasDrawList::Quad> clipScratch_;
  LayoutInputs inputs_;  // what the last pass read
  std::vector<float> seenInputs_;
  mutable std::vector<float> scratchInputs_;
};

}  // namespace engine

CD_ENUM_NAMES(engine::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
CD_ENUM_NAMES(engine::Canvas::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
