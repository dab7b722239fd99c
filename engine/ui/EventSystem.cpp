/*
 * Keeps a record per pointer id and turns positions and presses into handler calls on scene
 * objects. Polled input and direct calls use the same entry points, which look up the record,
 * raycast the canvases and then send hover, press, drag, release or scroll events. The record
 * carries the press target, drag target and hover list between calls, so the down, moves and up of
 * one gesture must use the same id. Records with ids from 0 up are erased on release, while the
 * mouse record stays and keeps its hover.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/UiInputBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Enabled systems in the order they were enabled, newest last. Being a function-local static, the
// list is constructed on first use, whatever the order of static initialisation.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> s;
  return s;
}

// For the unit square (0,0), (0,1), (1,1), (1,0), the point (0.5,0.5) gives a cross product of
// -0.5 on all four edges and is inside. The point (2,0.5) gives -2 on the first edge and +1 on the
// third, so it is outside. A zero sets neither flag, so a point on an edge counts as inside, and a
// mirrored quad works too because only mixed signs reject.
bool InQuad(const std::array<Vector2, 4>& c, Vector2 p) {
  // Corners wind bl, tl, tr, br; inside when on the same side of every edge.
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    Vector2 a = c[static_cast<size_t>(i)], b = c[static_cast<size_t>((i + 1) % 4)];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
  }
  return !(pos && neg);
}

// Unscaled, so a changed time scale does not stretch the double-click window.
float Now() { return World::CurrentOrNull() ? Time::unscaledTime() : 0; }
}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() {
  auto& s = Systems();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

EventSystem* EventSystem::current() {
  auto& s = Systems();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (Alive(*it)) return *it;
  return nullptr;
}

void EventSystem::OnEnable() {
  auto& s = Systems();
  // Removing before appending avoids a duplicate and moves a re-enabled system to the newest
  // place.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

void EventSystem::OnDisable() {
  auto& s = Systems();
  // Leaves the list before the handlers below run, so one that asks for current() no longer gets
  // this system.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Pointers that were pressed let go without clicks.
  for (auto& [id, p] : pointers_) {
    if (p.pressed) Release(p, false);
    ProcessEnterExit(p, nullptr);
  }
  pointers_.clear();
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const {
  out.clear();
  UISystem* ui = world().GetSystem<UISystem>();
  if (!ui) return;
  auto canvases = ui->SortedCanvases();
  Vector2 pos = e.position;
  // Canvases and their shapes are both walked from the back, so the results come out topmost first
  // and Hit can take the front one.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    canvas->EnsureLayout();
    auto& shapes = canvas->shapes_;
    for (size_t i = shapes.size(); i-- > 0;) {
      Canvas::HitShape& s = shapes[i];
      Graphic* g = s.graphic.get();
      if (!g) continue;
      // The cached corners and bounds belong to an older pose once the change count differs, so
      // they are renewed before being tested.
      if (g->transform().changeCount() != s.changeCount) canvas->RefreshShape(s);
      const Rect& b = s.bounds;
      if (pos.x < b.xMin() || pos.x > b.xMax() || pos.y < b.yMin() || pos.y > b.yMax()) continue;
      // For an axis-aligned shape the bounds test above is already exact; only a rotated or skewed
      // one needs the corner test.
      if (!s.axisAligned && !InQuad(s.corners, pos)) continue;
      if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
      if (s.clipIndex >= 0 && !canvas->clips_[static_cast<size_t>(s.clipIndex)].Contains(pos)) continue;
      if (!CanvasGroup::AllowsRaycasts(g->sceneObject())) continue;
      if (!g->IsRaycastLocationValid(pos)) continue;
      RaycastResult r;
      r.gameObject.Reset(&g->sceneObject());
      r.graphic.Reset(g);
      r.canvas = canvas;
      r.sortingOrder = canvas->sortingOrder;
      r.depth = static_cast<int>(i);
      r.screenPosition = pos;
      out.push_back(std::move(r));
    }
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  PointerEventData e;
  e.position = screenPosition;
  std::vector<RaycastResult> out;
  RaycastAll(e, out);
  return out;
}

RaycastResult EventSystem::Hit(Vector2 position) const {
  PointerEventData e;
  e.position = position;
  // The scratch list keeps its capacity between calls, and the next call overwrites it, so the
  // result is returned by value.
  RaycastAll(e, scratch_);
  return scratch_.empty() ? RaycastResult{} : scratch_.front();
}

// Answers from the hover state left by the last processed event, without a new raycast; an unknown
// pointer is over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Pointer(int id) {
  // Map nodes stay in place, so the returned reference survives handlers that add or remove other
  // pointer ids.
  auto [it, inserted] = pointers_.try_emplace(id);
  if (inserted) it->second.pointerId = id;
  return it->second;
}

void EventSystem::SetSelectedGameObject(SceneObject* obj) {
  if (selected_.get() == obj) return;
  SceneObject* old = selected_.get();
  // Stored before the handlers run, so both OnDeselect and OnSelect already see the new selection.
  selected_.Reset(obj);
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (obj) ExecuteEvents::Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ProcessEnterExit(PointerEventData& p, SceneObject* newEnter) {
  SceneObject* old = p.pointerEnter.get();
  if (!newEnter) {
    // Leaving everything: exits deepest first.
    for (auto it = p.hovered.rbegin(); it != p.hovered.rend(); ++it)
      ExecuteEvents::Execute<IPointerExitHandler>(it->get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.hovered.clear();
    p.pointerEnter.Reset();
    return;
  }
  if (old == newEnter) return;
  // The nearest object both the old and the new target sit under keeps its hover.
  SceneObject* common = nullptr;
  // Moving from Panel/A to Panel/B finds Panel: A exits, B enters and Panel hears nothing. Moving
  // from A up to Panel finds Panel itself, so only A exits. With no old target the result is null
  // and the whole chain up to the root is entered.
  for (SceneObject* a = old; a && !common; a = a->parent())
    for (SceneObject* b = newEnter; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  for (SceneObject* t = old; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(),
                                   [&](const Ref<SceneObject>& r) { return !r || r.get() == t; }),
                    p.hovered.end());
  }
  // Changed between the two passes: exit handlers still see the old target, enter handlers the new
  // one.
  p.pointerEnter.Reset(newEnter);
  std::vector<SceneObject*> entered;
  // The chain is collected before any enter handler runs, so reparenting in a handler does not
  // change who is entered.
  for (SceneObject* t = newEnter; t && t != common; t = t->parent()) entered.push_back(t);
  for (SceneObject* t : entered) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
    p.hovered.emplace_back(t);
  }
}

void EventSystem::PointerDown(int pointerId, Vector2 position, PointerEventData::InputButton button) {
  PointerEventData& p = Pointer(pointerId);
  if (p.pressed) Release(p, false);  // a second press without a release: the first one ends here
  p.Reset();
  p.delta = {};
  p.position = position;
  p.button = button;
  p.pointerCurrentRaycast = Hit(position);
  SceneObject* cur = p.pointerCurrentRaycast.gameObject.get();
  ProcessEnterExit(p, cur);
  p.pressed = true;
  p.eligibleForClick = true;
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;

  // A press outside the selected object clears the selection. This comes before OnPointerDown, so
  // a handler that selects its own object there keeps that selection.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(cur) != selected_.get()) SetSelectedGameObject(nullptr);
  SceneObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(cur, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  // Without a down handler the click handler becomes the press target, since Release needs a press
  // target to match for a click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(cur);
  float now = Now();
  // pointerClick is the object last clicked and clickTime the time of the last press. If both
  // presses hit that object, 1.0 s then 1.2 s raises the count, while 1.0 s then 1.4 s starts
  // again at 1.
  if (pressed && pressed == p.pointerClick.get() && now - p.clickTime < 0.3f) ++p.clickCount;
  else
    p.clickCount = 1;
  p.clickTime = now;
  p.pointerPress.Reset(pressed);
  p.rawPointerPress.Reset(cur);
  // Looked up separately from the press target, so a button inside a draggable panel can take the
  // press while the panel takes the drag.
  SceneObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(cur);
  p.pointerDrag.Reset(drag);
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::ProcessMoveAndDrag(PointerEventData& p) {
  if (p.delta.sqrMagnitude() > 0)
    for (size_t i = 0; i < p.hovered.size(); ++i) {
      // Indexing and a copied reference let a move handler change the hover list during the loop.
      Ref<SceneObject> h = p.hovered[i];
      ExecuteEvents::Execute<IPointerMoveHandler>(h.get(), [&](IPointerMoveHandler& m) { m.OnPointerMove(p); });
    }
  SceneObject* drag = p.pointerDrag.get();
  if (!drag || !p.pressed) return;
  float threshold = static_cast<float>(pixelDragThreshold);
  // Squared lengths avoid a root. With a threshold of 10, a travel of (6,8) gives 100 >= 100 and
  // starts the drag; (6,7) gives 85 and does not.
  if (!p.dragging && (!p.useDragThreshold || (p.position - p.pressPosition).sqrMagnitude() >= threshold * threshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
  }
  if (!p.dragging) return;
  // A drag taken by another object ends the press without a click.
  if (p.pointerPress && p.pointerPress.get() != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
  }
  // The move that begins a drag also sends its first OnDrag. The target is read again because the
  // handlers above may have changed it.
  ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
  PointerEventData& p = Pointer(pointerId);
  p.Reset();
  // Must be taken before the stored position is overwritten.
  p.delta = position - p.position;
  p.position = position;
  p.pointerCurrentRaycast = Hit(position);
  ProcessEnterExit(p, p.pointerCurrentRaycast.gameObject.get());
  ProcessMoveAndDrag(p);
}

// Ends a press in a fixed order: up, click, end drag, then the press state is cleared.
// pointerClick is left standing for the click count of the next press.
void EventSystem::Release(PointerEventData& p, bool allowClick) {
  SceneObject* cur = p.pointerCurrentRaycast.gameObject.get();
  SceneObject* press = p.pointerPress.get();
  if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(cur);
  // The click handler under the pointer now must be the object pressed: releasing on another child
  // of the same button still clicks, sliding off it does not. Alive is checked because OnPointerUp
  // may have destroyed the object.
  if (allowClick && press && press == clickHandler && p.eligibleForClick && Alive(press)) {
    p.pointerClick.Reset(press);
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  }
  if (p.pointerDrag && p.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.pressed = false;
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  p.dragging = false;
  p.pointerDrag.Reset();
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
  PointerEventData& p = Pointer(pointerId);
  // A release at a new position is first handled as a move, so hover and drag reach the final
  // point before the press ends.
  if (!(position == p.position) || !p.pressed) {
    p.Reset();
    p.delta = position - p.position;
    p.position = position;
    p.pointerCurrentRaycast = Hit(position);
    ProcessEnterExit(p, p.pointerCurrentRaycast.gameObject.get());
    ProcessMoveAndDrag(p);
  } else {
    p.delta = {};
    p.pointerCurrentRaycast = Hit(position);
  }
  Release(p, true);
  if (pointerId >= 0) {
    // A lifted finger is over nothing any more.
    ProcessEnterExit(p, nullptr);
    pointers_.erase(pointerId);
  }
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Release(it->second, false);
  ProcessEnterExit(it->second, nullptr);
  // Erased last, because the handlers above receive this record by reference.
  pointers_.erase(it);
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
  PointerEventData& p = Pointer(-1);
  p.Reset();
  p.scrollDelta = delta;
  p.position = position;
  p.pointerCurrentRaycast = Hit(position);
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(p.pointerCurrentRaycast.gameObject.get(),
                                                  [&](IScrollHandler& h) { h.OnScroll(p); });
  // Cleared so that later events of the mouse pointer do not carry an old scroll amount.
  p.scrollDelta = {};
}

void EventSystem::Update() {
  // Only the current system polls, so two enabled systems do not both act on the same input.
  if (readInput && current() == this) ReadInput();
}

void EventSystem::ReadInput() {
  UiInputBridge::Snapshot in;
  if (!UiInputBridge::Read(in)) return;
  if (in.mouseMoved) {
    Vector2 pos = in.mousePosition;
    // mouseKnown_ forces the first move through even when the mouse sits at the initial value of
    // lastMouse_.
    if (!mouseKnown_ || !(pos == lastMouse_)) PointerMove(-1, pos);
    mouseKnown_ = true;
    lastMouse_ = pos;
    // Down is handled before up, so a press and release read in the same snapshot can still make a
    // click.
    if (in.leftWentDown) PointerDown(-1, pos);
    if (in.leftWentUp) PointerUp(-1, pos);
    if (in.scroll.sqrMagnitude() > 0) Scroll(pos, in.scroll);
  }
  for (const Touch& t : in.touches) {
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
    }
  }
}

}  // namespace engine

CD_REGISTER(engine::EventSystem)
