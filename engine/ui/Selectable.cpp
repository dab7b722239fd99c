/*
 * Pointer and selection callbacks each set a flag and then call EvaluateAndTransition, which
 * derives one state from all the flags and tints the target graphic. The state last shown is
 * remembered so that Update can catch changes that arrive without a callback. Selection itself
 * goes through the EventSystem: Select only asks for it, and hasSelection_ changes in OnSelect and
 * OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  if (!v) {
    // Forgetting the press keeps the widget from showing Pressed if it is made interactable again.
    pointerDown_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &sceneObject())
      es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && groups_.AllowsInteraction(sceneObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: a selected widget under the pointer shows Selected, not
  // Highlighted.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const { return engine::CastTo<Image>(targetGraphic.get()); }

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&sceneObject());
}

void Selectable::Awake() {
  // A graphic assigned beforehand is kept.
  if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  lastShownValid_ = false;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = hasSelection_ = false;
  lastShownValid_ = false;
  // White at zero duration removes the tint at once, so a disabled component does not leave its
  // last state colour behind.
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::white(), 0);
}

void Selectable::Update() {
  // Canvas groups feed into the state through IsInteractable, so it is polled each frame, but a
  // transition starts only when it differs.
  if (!lastShownValid_ || currentSelectionState() != lastShown_) EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
  // Leaving early keeps lastShown_ untouched while inactive; OnEnable evaluates afresh.
  if (!isActiveAndEnabled()) return;
  lastShown_ = currentSelectionState();
  lastShownValid_ = true;
  DoStateTransition(lastShown_, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when not interactable. The state stays Disabled because that test comes first,
  // but turns to Pressed if a group allows interaction while the button is held.
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}

void Selectable::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  // Binds the field directly, bypassing SetInteractable; a value written this way reaches the tint
  // through Update.
  v("interactable", interactable_);
  v("transition", transition);
  v("colors", colors);
  v("targetGraphic", targetGraphic);
}

}  // namespace engine

CD_REGISTER(engine::Selectable)
