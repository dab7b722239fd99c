/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rects.
 * Setters, range changes and pointer drags all reach Set, which clamps, stores, redraws and then,
 * if asked, raises the event. VisitFields writes the fields directly, so OnEnable passes the
 * stored value through Set again without notifying.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The bounds may come in either order: 10 and 0 clamp like 0 and 10. In the default rounding mode
// halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
float Slider::ClampValue(float v) const {
  float lo = std::fmin(minValue_, maxValue_), hi = std::fmax(minValue_, maxValue_);
  v = v < lo ? lo : (v > hi ? hi : v);
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

float Slider::value() const { return wholeNumbers_ ? std::nearbyint(value_) : value_; }

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;  // a NaN would stick and spread to the visuals
  float nv = ClampValue(v);
  // An unchanged value still redraws, because the range around it may have moved. Stopping before
  // the event also ends the recursion when a listener sets the same value again.
  if (nv == value_) {
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float v) {
  if (std::isnan(v)) return;
  Set(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(v), true);
}
void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v == minValue_) return;
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  if (v == wholeNumbers_) return;
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Loading bypasses ClampValue, so the stored value is brought into range here.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float nv = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (reversed()) amin[a] = 1 - nv;
    else
      amax[a] = nv;
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    amin[a] = amax[a] = reversed() ? 1 - nv : nv;
    handle->SetAnchors(amin, amax);
  }
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  Selectable::OnPointerDown(e);
  // Clears the grip of an earlier press; a press beside the handle then jumps straight to the
  // pointer.
  offset_ = {};
  RectTransform* handle = handleRect.get();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position)) {
    // Grabbing the handle off-centre keeps that grip while dragging.
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position, local))
      offset_ = local - handle->rect().center();
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // The handle's anchors are fractions of its parent, so the pointer is measured in that same
  // rectangle.
  if (handleRect) area = handleRect->parentRect();
  if (!area && fillRect) area = fillRect->parentRect();
  if (!area) area = &RectTransform::Of(sceneObject());
  Rect r = area->rect();
  int a = axis();
  float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
  // With r.x -100, width 200, local.x 0 and a grip of 20, along is 80 and the fraction 0.4.
  float along = (a == 0 ? local.x - r.x : local.y - r.y) - offset_[a];
  float nv = Mathf::Clamp01(along / size);
  SetNormalizedValue(reversed() ? 1 - nv : nv);
}

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
  v("direction", direction);
  v("minValue", minValue_);
  v("maxValue", maxValue_);
  v("wholeNumbers", wholeNumbers_);
  v("value", value_);
  v("onValueChanged", onValueChanged);
  // Must follow the read of minValue_. Set ignores NaN, so OnEnable could not repair it later.
  if (v.reading() && std::isnan(value_)) value_ = minValue_;
}

}  // namespace engine

CD_REGISTER(engine::Slider)
