/*
 * Scrolling here means changing the content's anchored position. Input handlers and LateUpdate
 * propose a position, CalculateOffset tells how far it would leave a gap at the view's edge, and
 * SetContentAnchoredPosition writes it on the enabled axes. Bounds supplies the measurements for
 * this and for the normalized position, both rectangles being in the view's local space. While a
 * drag runs, LateUpdate samples the content's speed; afterwards it uses that velocity for gliding
 * and springing back, then reports a changed normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Damps an overshoot so that it grows ever more slowly and stays below viewSize. With 100 over in
// a view of 200: 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200 is about 43. The sign follows
// the input.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform& ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return *v;
  return RectTransform::Of(sceneObject());
}

void ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  RectTransform& view = viewRect();
  viewBounds = view.rect();
  RectTransform* c = content.get();
  if (!c) {
    // Equal rectangles make every offset zero when there is no content.
    contentBounds = viewBounds;
    return;
  }
  auto corners = c->GetWorldCorners();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (size_t i = 0; i < 4; ++i) {
    Vector3 p = view.transform().InverseTransformPoint(corners[i]);
    if (i == 0 || p.x < x0) x0 = p.x;
    if (i == 0 || p.x > x1) x1 = p.x;
    if (i == 0 || p.y < y0) y0 = p.y;
    if (i == 0 || p.y > y1) y1 = p.y;
  }
  // Content smaller than the view behaves as if it filled the view around its pivot.
  Vector2 pivot = c->pivot();
  float w = x1 - x0, h = y1 - y0;
  if (w < viewBounds.width) {
    // Width 100 in a view of 300 with pivot 0.5: excess is 200, so x0 moves left by 100 and
    // -50..50 becomes -150..150.
    float excess = viewBounds.width - w;
    x0 -= excess * pivot.x;
    x1 = x0 + viewBounds.width;
  }
  if (h < viewBounds.height) {
    float excess = viewBounds.height - h;
    y0 -= excess * pivot.y;
    y1 = y0 + viewBounds.height;
  }
  contentBounds = Rect::MinMaxRect(x0, y0, x1, y1);
}

// Returns the correction to add after moving the content by `delta` from where it is now. With a
// view of 0..100 and content of 0..300, a delta of +20 opens a gap on the left, and the result is
// -20. Bounds widens small content to the view, so one axis cannot have a gap at both ends.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cb, vb;
  Bounds(cb, vb);
  if (horizontal) {
    float minOffset = vb.xMin() - (cb.xMin() + delta.x);
    float maxOffset = vb.xMax() - (cb.xMax() + delta.x);
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = vb.yMax() - (cb.yMax() + delta.y);
    float minOffset = vb.yMin() - (cb.yMin() + delta.y);
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
  // Pending layout could still resize the content, so it is settled before measuring.
  if (Canvas* cv = GetComponentInParent<Canvas>(true)) cv->rootCanvas()->EnsureLayout();
  Rect cb, vb;
  Bounds(cb, vb);
  auto axisValue = [](float cMin, float cSize, float vMin, float vSize) {
    if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
    // Content 300 wide, view 100 wide, content starting 50 left of the view: 50 / (300 - 100) =
    // 0.25.
    return (vMin - cMin) / (cSize - vSize);
  };
  return {axisValue(cb.xMin(), cb.width, vb.xMin(), vb.width), axisValue(cb.yMin(), cb.height, vb.yMin(), vb.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetHorizontalNormalizedPosition(v.x);
  SetVerticalNormalizedPosition(v.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c || std::isnan(v)) return;
  if (Canvas* cv = GetComponentInParent<Canvas>(true)) cv->rootCanvas()->EnsureLayout();
  Rect cb, vb;
  Bounds(cb, vb);
  float hidden = cb.width - vb.width;
  // Inverse of normalizedPosition: v = 0.25 with 200 hidden puts the content's left edge 50 left
  // of the view's. v is not clamped, so values outside 0..1 place the content past an edge.
  float target = vb.xMin() - v * hidden;
  float offset = target - cb.xMin();
  if (std::fabs(offset) < 0.01f) return;
  Vector2 p = c->anchoredPosition();
  c->SetAnchoredPosition({p.x + offset, p.y});
  velocity_.x = 0;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c || std::isnan(v)) return;
  if (Canvas* cv = GetComponentInParent<Canvas>(true)) cv->rootCanvas()->EnsureLayout();
  Rect cb, vb;
  Bounds(cb, vb);
  float hidden = cb.height - vb.height;
  float target = vb.yMin() - v * hidden;
  float offset = target - cb.yMin();
  if (std::fabs(offset) < 0.01f) return;
  Vector2 p = c->anchoredPosition();
  c->SetAnchoredPosition({p.x, p.y + offset});
  velocity_.y = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  pointerStartLocal_ = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, pointerStartLocal_);
  // OnDrag works from this fixed start instead of adding up steps, so edge corrections do not
  // accumulate during the drag.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) return;
  Vector2 pos = contentStartPosition_ + (local - pointerStartLocal_);
  // Bounds sees the content at its current place, so the target must be passed as a difference
  // from there, not from the drag's start.
  Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Rect cb, vb;
    Bounds(cb, vb);
    // `pos` now sits exactly at the edge; subtracting the damped overshoot lets it go partly past.
    // An offset of 100 in a view of 200 shows about 43.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel up shows what is above
  if (vertical && !horizontal) {
    // A one-axis view takes the stronger wheel component, so a sideways wheel also scrolls a
    // vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 pos = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may overshoot here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Unscaled time keeps scrolling independent of the game's time scale.
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0) && dt > 0) {
    Vector2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        float smooth = elasticity > 0 ? elasticity : 0.0001f;
        // SmoothDamp updates `speed` by reference; storing it back lets a glide run into the
        // spring without a jump.
        pos[axis] = Mathf::SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, smooth, Mathf::Infinity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // The power makes decay independent of frame rate: at 0.135, half a second keeps about
        // 0.37 of the velocity, however many frames it spans.
        velocity_[axis] *= std::pow(Mathf::Clamp01(decelerationRate), dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        pos[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentAnchoredPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = c->anchoredPosition();
    Vector2 v = (now - prevPosition_) / dt;
    // Blends towards the measured speed, by 20% at dt = 0.02, so one uneven frame does not decide
    // the glide after release.
    velocity_ = velocity_ + (v - velocity_) * Mathf::Clamp01(dt * 10);
  }
  // Must follow the velocity sample above, which needs last frame's position.
  prevPosition_ = c->anchoredPosition();
  Vector2 n = normalizedPosition();
  // Compares results rather than causes, so moves made by code are reported too.
  if (!(n == prevNormalized_)) {
    prevNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

}  // namespace engine

CD_REGISTER(engine::ScrollRect)
