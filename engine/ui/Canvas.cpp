#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::fmax(a.xMin(), b.xMin()), y0 = std::fmax(a.yMin(), b.yMin());
  float x1 = std::fmin(a.xMax(), b.xMax()), y1 = std::fmin(a.yMax(), b.yMax());
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Clips an axis-aligned quad to `clip`, shrinking its uvs with it; false when nothing is left.
bool ClipQuad(CanvasDrawList::Quad& q, const Rect& clip) {
  const auto& c = q.corners;
  bool aligned = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
  float x0 = std::fmin(c[0].x, c[2].x), x1 = std::fmax(c[0].x, c[2].x);
  float y0 = std::fmin(c[0].y, c[1].y), y1 = std::fmax(c[0].y, c[1].y);
  if (!aligned) {
    // Rotated content: kept whole while it touches the clip rectangle.
    float bx0 = c[0].x, bx1 = c[0].x, by0 = c[0].y, by1 = c[0].y;
    for (const auto& p : c) {
      bx0 = std::fmin(bx0, p.x), bx1 = std::fmax(bx1, p.x), by0 = std::fmin(by0, p.y), by1 = std::fmax(by1, p.y);
    }
    return bx1 > clip.xMin() && bx0 < clip.xMax() && by1 > clip.yMin() && by0 < clip.yMax();
  }
  float cx0 = std::fmax(x0, clip.xMin()), cx1 = std::fmin(x1, clip.xMax());
  float cy0 = std::fmax(y0, clip.yMin()), cy1 = std::fmin(y1, clip.yMax());
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  if (cx0 == x0 && cx1 == x1 && cy0 == y0 && cy1 == y1) return true;
  // Corners are bl, tl, tr, br of the quad as drawn; map the cut through each corner's uv.
  auto uvAt = [&](float x, float y) {
    float u = x1 > x0 ? (x - c[0].x) / (c[3].x - c[0].x) : 0;
    float v = y1 > y0 ? (y - c[0].y) / (c[1].y - c[0].y) : 0;
    Vector2 bottom = q.uvs[0] + (q.uvs[3] - q.uvs[0]) * u;
    Vector2 top = q.uvs[1] + (q.uvs[2] - q.uvs[1]) * u;
    return bottom + (top - bottom) * v;
  };
  std::array<Vector2, 4> pts{Vector2{cx0, cy0}, Vector2{cx0, cy1}, Vector2{cx1, cy1}, Vector2{cx1, cy0}};
  if (c[0].x > c[3].x) std::swap(pts[0].x, pts[3].x), std::swap(pts[1].x, pts[2].x);
  if (c[0].y > c[1].y) std::swap(pts[0].y, pts[1].y), std::swap(pts[3].y, pts[2].y);
  std::array<Vector2, 4> uvs;
  for (int i = 0; i < 4; ++i) uvs[i] = uvAt(pts[i].x, pts[i].y);
  q.corners = pts;
  q.uvs = uvs;
  return true;
}
}  // namespace

Canvas::Canvas() { SetReceivesUpdates(false); }

Canvas::~Canvas() { Unwatch(); }

void Canvas::Awake() {
  RectTransform::Of(sceneObject());
  SyncRoot();
}

void Canvas::OnEnable() {
  UISystem::Of(world()).Register(*this);
  RectTransform::MarkChanged();
}

void Canvas::OnDisable() {
  if (auto* s = world().GetSystem<UISystem>()) s->Unregister(*this);
  if (auto* l = world().GetSystem<CanvasDrawList>()) l->Forget(this);
  drawnList_ = nullptr;
  Unwatch();
  RectTransform::MarkChanged();
}

RectTransform& Canvas::rectTransform() const {
  if (!rect_) rect_.Reset(&RectTransform::Of(sceneObject()));
  return *rect_;
}

bool Canvas::isRootCanvas() const {
  // Only a change of structure (parents, components) can change the answer; the frame asks every time.
  const uint64_t at = SceneObject::structureChangeCount() + 1;
  if (rootCheckedAt_ == at) return root_;
  const SceneObject* p = sceneObject().parent();
  root_ = !p || !p->GetComponentInParent<Canvas>(true);
  rootCheckedAt_ = at;
  return root_;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = sceneObject().parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::effectiveScaleFactor() const {
  if (!isRootCanvas()) return 1;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 800;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 600;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    float logW = std::log2(w / rw), logH = std::log2(h / rh);
    return std::exp2(logW + (logH - logW) * m);
  }
  if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) return 1;  // a zero scale would divide by zero
  return scaleFactor;
}

void Canvas::SyncRoot() {
  // A world canvas only needs its rectangle marked as its own once; its moves are its transform's.
  if (!drawsOnScreen() && isRootCanvas() && rectTransform().drivenByCanvas_) return;
  // Everything the sync reads; while it all stands (each frame asks) the root is where it was put.
  const RootKey key{SceneObject::structureChangeCount(), RectTransform::generation(), transform().changeCount(),
                    Screen::width(), Screen::height(), static_cast<int>(renderMode), static_cast<int>(uiScaleMode),
                    scaleFactor, matchWidthOrHeight, referenceResolution};
  if (synced_ && std::memcmp(&key, &syncedKey_, sizeof(RootKey)) == 0) return;
  SyncRootNow();
  syncedKey_ = key;
  syncedKey_.generation = RectTransform::generation();
  syncedKey_.pose = transform().changeCount();
  syncedKey_.structure = SceneObject::structureChangeCount();
  synced_ = true;
}

void Canvas::SyncRootNow() {
  if (!isRootCanvas()) return;
  RectTransform& rt = rectTransform();
  // Once driven, a rectangle no longer follows its parent: a change of its size.
  if (!rt.drivenByCanvas_) {
    rt.drivenByCanvas_ = true;
    RectTransform::MarkChanged();
  }
  // A world canvas is placed by its transform alone (game code moves it), sized by its own rectangle.
  if (!drawsOnScreen()) return;
  float s = effectiveScaleFactor();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Vector2 size{w / s, h / s};
  if (rt.sizeDelta_.x != size.x || rt.sizeDelta_.y != size.y) {
    rt.sizeDelta_ = size;
    RectTransform::MarkChanged();
  }
  Transform& t = transform();
  Vector3 pos{rt.pivot_.x * w, rt.pivot_.y * h, 0};
  if (!(t.position() == pos)) t.SetPosition(pos);
  if (!(t.localScale() == Vector3{s, s, s})) t.SetLocalScale({s, s, s});
  if (!(t.rotation() == Quaternion::identity())) t.SetRotation(Quaternion::identity());
}

void Canvas::UpdateLayout() {
  SyncRoot();
  LayoutRebuilder::Rebuild(rectTransform(), &inputs_);
  CollectGraphics();
  laidOutGeneration_ = RectTransform::generation();
  laidOutWidth_ = Screen::width();
  laidOutHeight_ = Screen::height();
  seenInputs_.clear();
  laidOut_ = inputs_.Snapshot(seenInputs_);
}

bool Canvas::NeedsLayout() const {
  if (!laidOut_ || laidOutGeneration_ != RectTransform::generation() || laidOutWidth_ != Screen::width() ||
      laidOutHeight_ != Screen::height())
    return true;
  scratchInputs_.clear();
  return !inputs_.Snapshot(scratchInputs_) || scratchInputs_.size() != seenInputs_.size() ||
         (!seenInputs_.empty() &&
          std::memcmp(scratchInputs_.data(), seenInputs_.data(), seenInputs_.size() * sizeof(float)) != 0);
}

void Canvas::EnsureLayout() {
  // The root follows the screen (and outside moves of its transform) every time; that alone is cheap.
  SyncRoot();
  if (NeedsLayout()) UpdateLayout();
  RefreshClips();
}

void Canvas::Unwatch() {
  // Only the transforms still heard here: another listener may hold one that was given up meanwhile.
  for (const Watch& w : watches_)
    if (Transform* t = w.transform.get(); t && t->moveQueue() == &moved_) t->ListenForMoves(nullptr, 0);
  watches_.clear();
  moved_.clear();
  for (HitShape& s : shapes_) s.watched = s.poseKept = false;
}

void Canvas::TakeMoves() {
  for (uint32_t tag : moved_) {
    if (tag >= watches_.size()) continue;
    const Watch& w = watches_[tag];
    // Cleaned, then cleared: a move above a transform left dirty would not be heard again.
    if (const Transform* t = w.transform.get(); t && t->moveQueue() == &moved_) {
      t->changeCount();
      t->ClearMoveNoted();
    }
    for (size_t k = w.first; k < w.first + w.count && k < shapes_.size(); ++k) shapes_[k].poseKept = false;
  }
  moved_.clear();
}

void Canvas::CollectGraphics() {
  Unwatch();
  graphics_.clear();
  shapes_.clear();
  groups_.clear();
  masks_.clear();
  Collect(sceneObject(), -1, -1);
  RefreshClips();
}

void Canvas::Collect(SceneObject& obj, int clip, int group) {
  if (!obj.activeSelf()) return;
  // One type test per component: graphics are the common case, groups and masks are rare.
  Graphic* found[4];
  int nFound = 0;
  bool masked = false;
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (!comp->enabled() || comp->isDestroyed()) continue;
    if (auto* g = comp->CastTo<Graphic>()) {
      if (nFound < 4) found[nFound++] = g;
    } else if (auto* cg = comp->CastTo<CanvasGroup>()) {
      groups_.push_back({Ref<CanvasGroup>(cg), group});
      group = static_cast<int>(groups_.size()) - 1;
    } else if (!masked && comp->IsKindOf<RectMask2D>()) {
      masked = true;
    }
  }
  if (masked) {
    masks_.push_back({Ref<RectTransform>(&RectTransform::Of(obj)), clip});
    clip = static_cast<int>(masks_.size()) - 1;
  }
  // The transform is heard when no one else listens to it (the physics world does the same); else its
  // pose is asked for every frame.
  bool watch = false;
  if (nFound > 0 && !obj.transform().moveQueue()) {
    watch = true;
    watches_.push_back({Ref<Transform>(&obj.transform()), shapes_.size(), static_cast<size_t>(nFound)});
    obj.transform().ListenForMoves(&moved_, static_cast<uint32_t>(watches_.size() - 1));
  }
  for (int k = 0; k < nFound; ++k) {
    Graphic* g = found[k];
    graphics_.push_back(g);
    HitShape s;
    s.graphic.Reset(g);
    s.groupIndex = group;
    s.clipIndex = clip;
    s.watched = watch;
    RefreshShape(s);
    shapes_.push_back(std::move(s));
  }
  for (const auto& ch : obj.children()) Collect(*ch, clip, group);
}

void Canvas::RefreshClips() {
  clips_.resize(masks_.size());
  for (size_t i = 0; i < masks_.size(); ++i) {
    RectTransform* r = masks_[i].rect.get();
    Rect rect = r ? r->screenRect() : Rect();
    if (masks_[i].parent >= 0) rect = Intersect(rect, clips_[static_cast<size_t>(masks_[i].parent)]);
    clips_[i] = rect;
  }
}

void Canvas::RefreshGroupAlphas() {
  // Parents come before their children, so one pass in order combines them.
  groupAlphas_.resize(groups_.size());
  for (size_t i = 0; i < groups_.size(); ++i) {
    const CanvasGroup* g = groups_[i].group.get();
    float a = g ? g->alpha : 1;
    int parent = groups_[i].parent;
    if (parent >= 0 && !(g && g->ignoreParentGroups)) a *= groupAlphas_[static_cast<size_t>(parent)];
    groupAlphas_[i] = a;
  }
}

void Canvas::RefreshShape(HitShape& s) const {
  Graphic* g = s.graphic.get();
  if (!g) return;
  const Transform& t = g->transform();
  s.changeCount = t.changeCount();
  auto local = g->rectTransform().GetLocalCorners();
  const Matrix4x4& m = t.localToWorldMatrix();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 w = m.MultiplyPoint3x4(local[static_cast<size_t>(i)]);
    s.corners[static_cast<size_t>(i)] = {w.x, w.y};
    if (i == 0 || w.x < x0) x0 = w.x;
    if (i == 0 || w.x > x1) x1 = w.x;
    if (i == 0 || w.y < y0) y0 = w.y;
    if (i == 0 || w.y > y1) y1 = w.y;
  }
  s.bounds = Rect::MinMaxRect(x0, y0, x1, y1);
  const auto& c = s.corners;
  s.axisAligned = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
}

void Canvas::Submit(CanvasDrawList& lists) {
  bool fresh = false;
  auto& list = lists.Keep(this, name(), sortingOrder, fresh);
  UpdateDrawList(list.quads, fresh);
}

void Canvas::SubmitWorld(CanvasDrawList& lists) {
  const Transform& t = transform();
  // The scale walks every ancestor; it only changes with the pose.
  const uint64_t pose = t.changeCount();
  if (!worldScaleValid_ || pose != worldScalePose_) {
    worldScale_ = t.lossyScale();
    worldScalePose_ = pose;
    worldScaleValid_ = true;
  }
  const Vector3 scale = worldScale_;
  // A flattened canvas shows nothing, and its plane has no inverse.
  if (std::fabs(scale.x) < 1e-8f || std::fabs(scale.y) < 1e-8f || std::fabs(scale.z) < 1e-8f) return;
  EnsureLayout();
  bool fresh = false;
  auto& list = lists.Keep(this, name(), sortingOrder, fresh);
  list.worldSpace = true;
  list.toWorld = t.localToWorldMatrix();
  list.faceCamera = faceCamera;
  list.position = t.position();
  list.scale = scale;
  list.layer = sceneObject().layer();
  const Matrix4x4 inverse = t.worldToLocalMatrix();
  Graphic::drawSpace_ = &inverse;
  Graphic::drawSpaceStamp_ = t.changeCount();
  UpdateDrawList(list.quads, fresh);
  Graphic::drawSpace_ = nullptr;
}

void Canvas::AppendClipped(std::vector<CanvasDrawList::Quad>& out, const std::vector<CanvasDrawList::Quad>& quads,
                           const HitShape& s) const {
  if (s.clipIndex < 0) {
    out.insert(out.end(), quads.begin(), quads.end());
    return;
  }
  const Rect& clip = clips_[static_cast<size_t>(s.clipIndex)];
  for (CanvasDrawList::Quad q : quads)
    if (ClipQuad(q, clip)) out.push_back(q);
}

void Canvas::BuildDrawList(std::vector<CanvasDrawList::Quad>& out) {
  RefreshClips();
  RefreshGroupAlphas();
  // The frame's lists start empty: room for as many quads as last time saves regrowing them.
  size_t start = out.size();
  out.reserve(start + lastQuadCount_);
  for (const HitShape& s : shapes_) {
    Graphic* g = s.graphic.get();
    float groupAlpha = s.groupIndex >= 0 ? groupAlphas_[static_cast<size_t>(s.groupIndex)] : 1;
    if (!g || !g->enabled() || groupAlpha <= 0) continue;
    Color tint = g->canvasTint();
    tint.a *= groupAlpha;
    if (tint.a <= 0) continue;
    AppendClipped(out, g->Drawn(tint), s);
  }
  lastQuadCount_ = out.size() - start;
}

namespace {
bool SameRect(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }
}  // namespace

void Canvas::UpdateDrawList(std::vector<CanvasDrawList::Quad>& quads, bool fresh) {
  RefreshClips();
  RefreshGroupAlphas();
  TakeMoves();
  if (fresh || drawnList_ != &quads) {
    quads.clear();
    drawnRanges_.clear();
    drawnList_ = &quads;
  }
  // Nothing below was destroyed or switched off while the structure stands as laid out, so the graphics
  // need no handle check.
  const bool structureKept = laidOut_ && RectTransform::generation() == laidOutGeneration_;
  // Ranges are by position: a shape whose quads differ from what sits at its place (another graphic, a
  // redrawn one, a new mask) is written again, in place when it keeps its count, else with all after it.
  drawnRanges_.resize(shapes_.size());
  size_t end = 0;
  bool appending = false;
  for (size_t i = 0; i < shapes_.size(); ++i) {
    HitShape& s = shapes_[i];
    Graphic* g = structureKept ? graphics_[i] : s.graphic.get();
    const std::vector<CanvasDrawList::Quad>* src = nullptr;
    uint64_t stamp = 0;
    float groupAlpha = s.groupIndex >= 0 ? groupAlphas_[static_cast<size_t>(s.groupIndex)] : 1;
    if (g && g->enabled() && groupAlpha > 0) {
      Color tint = g->canvasTint();
      tint.a *= groupAlpha;
      if (tint.a > 0) {
        src = &g->DrawnFor(tint, s.poseKept);
        s.poseKept = s.watched;
        stamp = g->drawStamp();
      }
    }
    const bool clipped = src && s.clipIndex >= 0;
    const Rect clip = clipped ? clips_[static_cast<size_t>(s.clipIndex)] : Rect();
    DrawnRange& d = drawnRanges_[i];
    if (!appending) {
      if (d.stamp == stamp && d.clipped == clipped && (!clipped || SameRect(d.clip, clip))) {
        end = d.first + d.count;
        continue;
      }
      const std::vector<CanvasDrawList::Quad>* data = src;
      if (clipped) {
        clipScratch_.clear();
        AppendClipped(clipScratch_, *src, s);
        data = &clipScratch_;
      }
      const size_t n = data ? data->size() : 0;
      if (d.stamp != ~uint64_t{0} && d.first == end && d.count == n) {
        if (n) std::copy(data->begin(), data->end(), quads.begin() + static_cast<std::ptrdiff_t>(d.first));
        d.stamp = stamp, d.clipped = clipped, d.clip = clip;
        end = d.first + n;
        continue;
      }
      quads.resize(end);
      appending = true;
    }
    d.first = quads.size();
    d.stamp = stamp, d.clipped = clipped, d.clip = clip;
    if (src) AppendClipped(quads, *src, s);
    d.count = quads.size() - d.first;
  }
  if (!appending) quads.resize(end);
}

void Canvas::ForceUpdateCanvases() {
  World* w = World::CurrentOrNull();
  if (!w) return;
  if (auto* s = w->GetSystem<UISystem>()) s->LayoutAll();
}

}  // namespace engine

CD_REGISTER(engine::Canvas)
