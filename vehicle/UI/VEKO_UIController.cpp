/*
 * Turns pointer presses into a smoothed 0..1 input value for an on-screen control. Pointer events
 * set or clear isPressing, and Update() moves input up or down accordingly. All controls share one
 * map from pointer id to the control it holds, which lets a finger slide from one control to
 * another. Press() and ReleasePointer() keep the map, the flag and the shown sprite in step.
 */
#include "vehicle/UI/VEKO_UIController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

CD_REGISTER(VEKO_UIController)

std::map<int, engine::Ref<VEKO_UIController>>& VEKO_UIController::activePointers() {
  // One map for all controls, so any of them can release a pointer that another one holds.
  static std::map<int, engine::Ref<VEKO_UIController>> pointers;
  return pointers;
}

void VEKO_UIController::Awake() {
  // An assigned button is kept; otherwise the one on the same object is used, and it may be
  // absent.
  if (!button) button.Reset(GetComponent<engine::Button>());
  ShowFace(UpSprite);
}

void VEKO_UIController::OnEnable() {
  input = 0;
  isPressing = false;
}

void VEKO_UIController::OnDisable() {
  input = 0;
  isPressing = false;
  auto& map = activePointers();
  // Loops over a copy because erasing from the map being walked would invalidate the loop's
  // iterator. Entries whose control is gone are dropped as well.
  const auto copy = map;
  for (const auto& [id, control] : copy)
    if (!control || control.get() == this) map.erase(id);
}

void VEKO_UIController::Update() {
  // A non-interactable button drops input to 0 at once, without the gradual fall.
  if (engine::Button* b = button.get(); b && !b->interactable()) {
    isPressing = false;
    input = 0;
    return;
  }
  // With sensitivity 5 and a 0.02 s frame, a press adds 0.1 per frame and reaches 1 after about
  // ten; gravity sets the fall in the same way.
  input += engine::Time::deltaTime() * (isPressing ? sensitivity : -gravity);
  input = input < 0 ? 0 : (input > 1 ? 1 : input);
}

void VEKO_UIController::ShowFace(const std::shared_ptr<engine::Sprite>& sprite) {
  // The sprite belongs to the first child, not to this object.
  engine::SceneObject* face = sceneObject().child(0);
  if (!face) return;
  if (auto* img = face->GetComponent<engine::Image>()) img->sprite = sprite;
}

void VEKO_UIController::Press(int pointerId) {
  isPressing = true;
  ShowFace(DownSprite);
  activePointers()[pointerId].Reset(this);
}

void VEKO_UIController::ReleasePointer(int pointerId) {
  auto& map = activePointers();
  auto it = map.find(pointerId);
  if (it == map.end()) return;
  // The holder may be another control than this one, or already gone; the map entry is removed in
  // either case.
  if (VEKO_UIController* held = it->second.get()) {
    held->isPressing = false;
    held->ShowFace(held->UpSprite);
  }
  map.erase(it);
}

void VEKO_UIController::OnPointerDown(engine::PointerEventData& eventData) {
  // A pointer holds one control at a time, so a second press with the same id is refused until it
  // is released.
  if (activePointers().count(eventData.pointerId)) {
    engine::Log::Warning("Pointer ID already exists in dictionary.");
    return;
  }
  Press(eventData.pointerId);
}

void VEKO_UIController::OnPointerUp(engine::PointerEventData& eventData) { ReleasePointer(eventData.pointerId); }

void VEKO_UIController::OnPointerExit(engine::PointerEventData& eventData) { ReleasePointer(eventData.pointerId); }

void VEKO_UIController::OnPointerEnter(engine::PointerEventData& eventData) {
  // Entering counts as a press, so a pointer can slide onto a control; one already pressed keeps
  // its current pointer.
  if (isPressing) return;
  Press(eventData.pointerId);
}

void VEKO_UIController::OnPointerMove(engine::PointerEventData& eventData) {
  const int p = eventData.pointerId;
  auto& map = activePointers();
  auto it = map.find(p);
  if (it == map.end()) return;
  VEKO_UIController* held = it->second.get();
  if (!held || !held->isPressing) return;

  if (engine::EventSystem* es = engine::EventSystem::current()) {
    for (const engine::RaycastResult& hit : es->RaycastAll(eventData.position)) {
      engine::SceneObject* obj = hit.gameObject.get();
      VEKO_UIController* other = obj ? obj->GetComponent<VEKO_UIController>() : nullptr;
      if (other && other != held) {
        // Release comes first, because OnPointerDown refuses an id that is still in the map.
        // Return at once, as the old holder no longer owns the pointer.
        ReleasePointer(p);
        other->OnPointerDown(eventData);
        return;
      }
    }
  }
  auto* rect = held->GetComponent<engine::RectTransform>();
  // With no other control under the pointer, the press lasts only while it stays inside the
  // holder's rectangle.
  if (!rect || !engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, eventData.position))
    ReleasePointer(p);
}
