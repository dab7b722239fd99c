/*
 * Derives a rectangle's size and position from its anchors, pivot, size delta and anchored
 * position within the parent's rectangle, and writes the position to the transform. Setters first
 * absorb moves made directly on the transform, then store the value, mark a change and apply it.
 * Sizes are computed on demand by rect() and cached per generation. While a canvas drives the
 * rectangle, Absorb and Apply leave it alone.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

RectTransform::RectTransform() { SetReceivesUpdates(false); }

// Adds the component if there is none, so asking can change the object.
RectTransform& RectTransform::Of(SceneObject& obj) {
  if (auto* r = obj.GetComponent<RectTransform>()) return *r;
  return obj.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  sceneObject().SetLayoutObserved(true);
  MarkChanged();
}

// The lookup is repeated when the parent changes, when the cached component was destroyed, and for
// as long as the parent has none.
RectTransform* RectTransform::parentRect() const {
  const SceneObject* p = sceneObject().parent();
  if (p != cachedParentObj_ || (p && !cachedParent_ && cachedParent_.wasDestroyed())) {
    cachedParentObj_ = p;
    cachedParent_.Reset(p ? p->GetComponent<RectTransform>() : nullptr);
  } else if (p && !cachedParent_) {
    // A RectTransform may be added to the parent after the first lookup.
    cachedParent_.Reset(p->GetComponent<RectTransform>());
  }
  return cachedParent_.get();
}

Canvas* RectTransform::canvas() const { return sceneObject().GetComponentInParent<Canvas>(true); }

// The result is in local space with the pivot at the origin. With a parent 400 wide, anchors at
// 0.25 and 0.75, size delta 20 and pivot 0.5, the width is 220 and x is -110.
Rect RectTransform::rect() const {
  // Every input (own values, the parent's rectangle, which parent, the canvas driving it) moves the
  // generation when it changes, so within one the rectangle stands: layout and drawing ask for it often.
  const uint64_t at = generation();
  if (rectAt_ == at) return rect_;
  Vector2 size = sizeDelta_;
  // For a canvas-driven rectangle sizeDelta_ is the whole size.
  if (!drivenByCanvas_) {
    if (const RectTransform* p = parentRect()) {
      Rect pr = p->rect();
      size.x += (anchorMax_.x - anchorMin_.x) * pr.width;
      size.y += (anchorMax_.y - anchorMin_.y) * pr.height;
    }
  }
  rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
  rectAt_ = at;
  return rect_;
}

// The point in the parent's space where the pivot sits at anchored position zero. If the parent
// spans -200 to 200, anchors 0.25 and 0.75 with pivot 0 give -100.
Vector2 RectTransform::AnchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return {};
  Rect pr = p->rect();
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

// Carries moves made directly on the transform into the anchored position. If Apply last wrote x =
// 100 and the transform now has 130, the anchored x grows by 30. Before the first Apply there is
// nothing to compare with, so it does nothing.
void RectTransform::Absorb() const {
  if (!written_ || drivenByCanvas_) return;
  Vector3 local = transform().localPosition();
  if (sceneObject().parent() != lastParent_) {
    // Re-parented: the anchored position is relative to the new parent's anchors now.
    Vector2 ref = AnchorReference();
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
    lastParent_ = sceneObject().parent();
    lastWritten_ = local;
    return;
  }
  if (local.x != lastWritten_.x || local.y != lastWritten_.y) {
    anchoredPosition_.x += local.x - lastWritten_.x;
    anchoredPosition_.y += local.y - lastWritten_.y;
  }
  lastWritten_ = local;
}

Vector2 RectTransform::anchoredPosition() const {
  Absorb();
  return anchoredPosition_;
}

// Absorb has to run before the target is computed, or a direct move of the transform would be
// overwritten. Local z is left as it is.
void RectTransform::Apply() {
  if (drivenByCanvas_) return;
  Absorb();
  Vector2 ref = AnchorReference();
  Vector3 local = transform().localPosition();
  Vector3 target{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
  if (target.x != local.x || target.y != local.y) transform().SetLocalPosition(target);
  // Remembers this write, so the next Absorb doesn't take it for an outside move.
  lastWritten_ = target;
  lastParent_ = sceneObject().parent();
  written_ = true;
}

// Climbs at most 64 levels. If the topmost one found is a root canvas, it is synced before the
// others are applied, since their sizes may stretch with it.
void RectTransform::ApplyChain() {
  // Top-down: a child's anchors read its parent's rectangle.
  RectTransform* chain[64];
  int n = 0;
  for (RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
  if (Canvas* c = chain[n - 1]->GetComponent<Canvas>(); c && c->isRootCanvas()) c->SyncRoot();
  for (int i = n - 1; i >= 0; --i) chain[i]->Apply();
}

// The setters share this order: non-finite or equal values are dropped, Absorb runs while the old
// values still stand, and the change is marked before Apply so cached rectangles expire.
void RectTransform::SetAnchorMin(Vector2 v) {
  if (!Finite(v) || Same(v, anchorMin_)) return;
  Absorb();
  anchorMin_ = v;
  MarkChanged();
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (!Finite(v) || Same(v, anchorMax_)) return;
  Absorb();
  anchorMax_ = v;
  MarkChanged();
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}
void RectTransform::SetPivot(Vector2 v) {
  if (!Finite(v) || Same(v, pivot_)) return;
  Absorb();
  pivot_ = v;
  MarkChanged();
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (!Finite(v) || Same(v, sizeDelta_)) return;
  Absorb();
  sizeDelta_ = v;
  MarkChanged();
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!Finite(v)) return;
  Absorb();
  // An equal value still goes through if nothing has been applied yet.
  if (Same(v, anchoredPosition_) && written_) return;
  anchoredPosition_ = v;
  MarkChanged();
  Apply();
}

// Distance of the lower-left corner from the minimum anchor; offsetMax is the same for the
// upper-right corner. Anchored x 10, size delta 100 and pivot 0.5 give -40 and 60.
Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves one corner and leaves offsetMax in place. From offsets -40 and 60 with pivot 0.5, setting
// -20 shrinks the size delta from 100 to 80 and moves the anchored x from 10 to 20, so the maximum
// stays 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 a = anchoredPosition();
  SetSizeDelta(sizeDelta_ - offset);
  SetAnchoredPosition({a.x + offset.x * (1 - pivot_.x), a.y + offset.y * (1 - pivot_.y)});
}
// The mirror case: offsetMin stays in place.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 a = anchoredPosition();
  SetSizeDelta(sizeDelta_ + offset);
  SetAnchoredPosition({a.x + offset.x * pivot_.x, a.y + offset.y * pivot_.y});
}

// Takes off the part the anchors already contribute: size 300 in a parent 400 wide with anchors
// 0.25 and 0.75 needs a size delta of 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  float parentSize = 0;
  if (const RectTransform* p = parentRect()) parentSize = i == 0 ? p->rect().width : p->rect().height;
  Vector2 sd = sizeDelta_;
  sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(sd);
}

// Puts both anchors of one axis on the given edge and leaves the other axis alone. Top with inset
// 10, size 40 and pivot 0.5 gives anchored y -30, so the upper edge lies 10 below the parent's.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
  Absorb();
  Vector2 ap = anchoredPosition_;
  amin[axis] = amax[axis] = end ? 1.0f : 0.0f;
  sd[axis] = size;
  ap[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  bool changed = !Same(amin, anchorMin_) || !Same(amax, anchorMax_) || !Same(sd, sizeDelta_) ||
                 !Same(ap, anchoredPosition_) || !written_;
  // Without this return, a layout pass that repeats its results would mark a change each time.
  if (!changed) return;
  // Fields are set directly rather than through the setters, so there is one change mark and one
  // Apply.
  anchorMin_ = amin;
  anchorMax_ = amax;
  sizeDelta_ = sd;
  anchoredPosition_ = ap;
  MarkChanged();
  Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

// Applies the chain first so the matrix reflects current anchors, which means this const call can
// move transforms.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const_cast<RectTransform*>(this)->ApplyChain();
  auto c = GetLocalCorners();
  const Matrix4x4& m = transform().localToWorldMatrix();
  for (auto& p : c) p = m.MultiplyPoint3x4(p);
  return c;
}

// The axis-aligned bounds of the four corners, so a rotated rectangle yields a larger box.
Rect RectTransform::screenRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::fmin(x0, p.x);
    x1 = std::fmax(x1, p.x);
    y0 = std::fmin(y0, p.y);
    y1 = std::fmax(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void RectTransform::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("sizeDelta", sizeDelta_);
  v("anchoredPosition", anchoredPosition_);
  if (v.reading()) {
    // Keeps Absorb from mixing the transform's old position into the loaded anchored position
    // before the next Apply.
    written_ = false;
    MarkChanged();
  }
}

}  // namespace engine

CD_REGISTER(engine::RectTransform)
