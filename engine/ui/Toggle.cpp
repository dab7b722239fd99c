/*
 * Holds an on/off state that a ToggleGroup may overrule. Clicks, the setters and the group all
 * change it through Set, which consults the group, fades the graphic and then notifies.
 * Registration follows enabling and disabling, and a disabled toggle changes without the group's
 * rules.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool v) { Set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { Set(v, false); }

void Toggle::Set(bool v, bool notify) {
  if (isOn_ == v) return;
  bool before = isOn_;
  // Stored before the group is asked: the others, being switched off in turn, must find this one
  // on through AnyTogglesOn, or they would switch themselves back on.
  isOn_ = v;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // In a group the last toggle that is on stays on unless the group allows none.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic(false);
  // Turning off the group's last toggle leaves it on: no change, no notification.
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the old group first, so that it no longer switches this toggle.
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  group_.Reset(g);
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(*this);
    if (isOn_) g->NotifyToggleOn(*this);
  }
}

void Toggle::ShowGraphic(bool instant) {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(*this);
    // Loading writes isOn_ directly, so the group's rule is applied here, silently.
    if (isOn_) g->NotifyToggleOn(*this, false);
  }
  ShowGraphic(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void Toggle::Start() { ShowGraphic(true); }

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("graphic", graphic);
  v("group", group_);
  v("isOn", isOn_);
  v("onValueChanged", onValueChanged);
}

}  // namespace engine

CD_REGISTER(engine::Toggle)
