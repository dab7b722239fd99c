/*
 * ScrollTo stores a target position and start time, and Update then moves the content towards it
 * each frame until scrollDuration has passed. The two smaller components act once, on start and on
 * enable.
 */
#include "game/Scripts/AutoScroll.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

CD_REGISTER(AutoScroll)
CD_REGISTER(ScrollItem)
CD_REGISTER(LeftAlignFirstElement)

void AutoScroll::ScrollTo(engine::RectTransform* target) {
  // Pending layout is applied first, or the positions read below could be stale.
  engine::Canvas::ForceUpdateCanvases();
  engine::RectTransform* c = content.get();
  if (!target || !c) return;
  float viewportX = 0;
  if (engine::ScrollRect* s = scrollRect.get()) viewportX = s->viewRect().transform().localPosition().x;
  // An item at x 300 with the viewport at 20 gives -280; y stays as it is.
  targetPosition = {-(target->transform().localPosition().x - viewportX), c->transform().localPosition().y};
  startTime = engine::Time::time();
  scrolling = true;
}

void AutoScroll::Update() {
  if (!scrolling) return;
  engine::RectTransform* c = content.get();
  if (!c) {
    scrolling = false;
    return;
  }
  const float t = scrollDuration > 0 ? std::clamp((engine::Time::time() - startTime) / scrollDuration, 0.0f, 1.0f) : 1;
  engine::Transform& tr = c->transform();
  const engine::Vector3 p = tr.localPosition();
  // Moves by fraction t of the distance still left, not of the whole way, so the glide runs ahead
  // of linear and lands exactly at t = 1.
  tr.SetLocalPosition({p.x + (targetPosition.x - p.x) * t, p.y + (targetPosition.y - p.y) * t, 0});
  if (t >= 1) scrolling = false;
}

void ScrollItem::Start() {
  if (engine::Button* b = GetComponent<engine::Button>()) b->onClick.AddListener(this, &ScrollItem::OnClick);
}

void LeftAlignFirstElement::OnEnable() {
  if (engine::RectTransform* r = rectTransform.get()) r->SetAnchoredPosition({0, r->anchoredPosition().y});
}
