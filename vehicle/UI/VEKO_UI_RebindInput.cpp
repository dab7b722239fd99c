/*
 * Lets one options entry show and change a single binding, which is found by its id within an
 * action. StartInteractiveRebind resolves the two and PerformInteractiveRebind disables the action
 * and starts the operation. Its complete or cancel callback then leads to FinishRebind, which
 * enables the action again, refreshes the display and, for a composite, moves on to the next part.
 * Enabled entries share one list and one input system subscription, through which outside binding
 * changes refresh their texts.
 */
#include "vehicle/UI/VEKO_UI_RebindInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputActionMap.h"
#include "vehicle/Inputs/VEKO_InputActionAsset.h"

CD_REGISTER(VEKO_UI_RebindInput)

namespace {

// One id serves all entries; 0 means that nothing is subscribed.
engine::HandlerId& ChangeSubscription() {
  static engine::HandlerId id = 0;
  return id;
}

// Accepts an index outside the bindings and answers false, so callers can probe index + 1 without
// checking for the end.
bool IsPart(const engine::InputAction& a, int index) {
  return index >= 0 && index < static_cast<int>(a.bindings().size()) &&
         a.bindings()[static_cast<size_t>(index)].isPartOfComposite;
}

}  // namespace

std::vector<VEKO_UI_RebindInput*>& VEKO_UI_RebindInput::activeRebindInputs() {
  static std::vector<VEKO_UI_RebindInput*> list;
  return list;
}

// Both texts depend on the action, so both are refreshed; the other setters refresh only the text
// they affect.
void VEKO_UI_RebindInput::actionReference(engine::InputActionReference v) {
  m_Action = std::move(v);
  UpdateActionLabel();
  UpdateBindingDisplay();
}
void VEKO_UI_RebindInput::bindingId(std::string v) {
  m_BindingId = std::move(v);
  UpdateBindingDisplay();
}
void VEKO_UI_RebindInput::displayStringOptions(engine::InputAction::DisplayStringOptions v) {
  m_DisplayStringOptions = v;
  UpdateBindingDisplay();
}
void VEKO_UI_RebindInput::actionLabel(engine::Text* v) {
  m_ActionLabel.Reset(v);
  UpdateActionLabel();
}
void VEKO_UI_RebindInput::bindingText(engine::Text* v) {
  m_BindingText.Reset(v);
  UpdateBindingDisplay();
}

// Created on first request. The code that raises the event tests the pointer, so an entry whose
// event nobody asked for skips it.
VEKO_UI_RebindInput::UpdateBindingUIEvent& VEKO_UI_RebindInput::updateBindingUIEvent() {
  if (!m_UpdateBindingUIEvent) m_UpdateBindingUIEvent = std::make_unique<UpdateBindingUIEvent>();
  return *m_UpdateBindingUIEvent;
}
VEKO_UI_RebindInput::InteractiveRebindEvent& VEKO_UI_RebindInput::startRebindEvent() {
  if (!m_RebindStartEvent) m_RebindStartEvent = std::make_unique<InteractiveRebindEvent>();
  return *m_RebindStartEvent;
}
VEKO_UI_RebindInput::InteractiveRebindEvent& VEKO_UI_RebindInput::stopRebindEvent() {
  if (!m_RebindStopEvent) m_RebindStopEvent = std::make_unique<InteractiveRebindEvent>();
  return *m_RebindStopEvent;
}

engine::InputAction* VEKO_UI_RebindInput::Action() const {
  if (m_Action.action.empty()) return nullptr;
  // A reference with no asset name, or with this one, is looked up in the shared asset, so
  // rebinding changes that asset's action; other names are resolved by the reference itself.
  if (m_Action.asset.empty() || m_Action.asset == "VEKO_InputActions") {
    auto asset = VEKO_InputActionAsset::Get();
    return asset ? asset->FindAction(m_Action.action) : nullptr;
  }
  return m_Action.Get();
}

// On failure the result is false and bindingIndex is negative. A missing action or an empty id
// fails silently, while an id that the action does not have is logged as an error.
bool VEKO_UI_RebindInput::ResolveActionAndBinding(engine::InputAction*& action, int& bindingIndex) {
  bindingIndex = -1;
  action = Action();
  if (!action || m_BindingId.empty()) return false;
  bindingIndex = action->GetBindingIndex(m_BindingId);
  if (bindingIndex >= 0) return true;
  engine::Log::Error("Cannot find binding with ID '{}' on '{}' ({})", m_BindingId, action->name(), name());
  return false;
}

void VEKO_UI_RebindInput::UpdateActionLabel() {
  if (engine::Text* label = m_ActionLabel.get()) {
    engine::InputAction* a = Action();
    label->text = a ? a->name() : std::string();
  }
}

void VEKO_UI_RebindInput::UpdateBindingDisplay() {
  // These stay empty when the action or binding is not found, so the text is cleared and listeners
  // still get the event, with empty strings.
  std::string display, layout, path;
  if (engine::InputAction* a = Action()) {
    const auto& bindings = a->bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
      if (bindings[i].id != m_BindingId) continue;
      display = a->GetBindingDisplayString(static_cast<int>(i), m_DisplayStringOptions, &layout, &path);
      break;
    }
  }
  if (engine::Text* t = m_BindingText.get()) t->text = display;
  if (m_UpdateBindingUIEvent) m_UpdateBindingUIEvent->Raise(this, display, layout, path);
}

void VEKO_UI_RebindInput::StartInteractiveRebind() {
  engine::InputAction* action = nullptr;
  int index = -1;
  if (!ResolveActionAndBinding(action, index)) return;
  // A composite is rebound through its parts, which follow it in the list: with the composite at
  // index 2 and parts at 3 to 6, rebinding starts at 3. A composite with no part after it is left
  // alone.
  if (action->bindings()[static_cast<size_t>(index)].isComposite) {
    if (IsPart(*action, index + 1)) PerformInteractiveRebind(action, index + 1, true);
    return;
  }
  PerformInteractiveRebind(action, index, false);
}

void VEKO_UI_RebindInput::PerformInteractiveRebind(engine::InputAction* action, int bindingIndex,
                                                   bool allCompositeParts) {
  // Only one operation may run per entry. Cancel can reach FinishRebind through the callback and
  // clear the field, hence the second test before disposing.
  if (rebindOperation) {
    rebindOperation->Cancel();
    if (rebindOperation) {
      rebindOperation->Dispose();
      rebindOperation.reset();
    }
  }
  // Checked before the action is disabled, so a bad index leaves the action as it was.
  if (!action || bindingIndex < 0 || bindingIndex >= static_cast<int>(action->bindings().size())) {
    engine::Log::Error("VEKO_UI_RebindInput on {}: binding {} does not exist; nothing to rebind.", name(),
                       bindingIndex);
    return;
  }
  // The action stays disabled while the operation listens for input; FinishRebind enables it again
  // on both completion and cancel.
  action->Disable();
  // The callbacks run later, so they reach the entry through a Ref that they test first.
  engine::Ref<VEKO_UI_RebindInput> self(this);
  auto op = action->PerformInteractiveRebinding(bindingIndex);
  op->OnCancel([self, action, bindingIndex, allCompositeParts](engine::RebindingOperation&) {
    if (auto* e = self.get()) e->FinishRebind(action, bindingIndex, allCompositeParts, false);
  });
  op->OnComplete([self, action, bindingIndex, allCompositeParts](engine::RebindingOperation&) {
    if (auto* e = self.get()) e->FinishRebind(action, bindingIndex, allCompositeParts, true);
  });
  // Stored before Start, so that a callback finds the operation in place however early it comes.
  rebindOperation = op;

  const engine::InputBinding& b = action->bindings()[static_cast<size_t>(bindingIndex)];
  // Tells the user which part of a composite is being asked for.
  const std::string prefix = b.isPartOfComposite ? "Binding '" + b.name + "'. " : "";
  if (engine::SceneObject* overlay = m_RebindOverlay.get()) overlay->SetActive(true);
  if (engine::Text* prompt = m_RebindText.get()) {
    const std::string& type = op->expectedControlType();
    prompt->text = type.empty() ? prefix + "Waiting for input..." : prefix + "Waiting for " + type + " input...";
  }
  // The binding text stands in as the prompt only when there is no overlay, no prompt text and no
  // start event; UpdateBindingDisplay later replaces it.
  if (!m_RebindOverlay && !m_RebindText && !m_RebindStartEvent && m_BindingText) m_BindingText->text = "<Waiting...>";
  if (m_RebindStartEvent) m_RebindStartEvent->Raise(this, op.get());
  op->Start();
}

// Common end of a rebind, reached from both callbacks; completed tells them apart.
void VEKO_UI_RebindInput::FinishRebind(engine::InputAction* action, int bindingIndex, bool allCompositeParts,
                                       bool completed) {
  auto op = rebindOperation;  // keeps the operation alive through the handlers
  action->Enable();
  // Stop listeners find the overlay already hidden after a completion, but still showing after a
  // cancel.
  if (completed) {
    if (engine::SceneObject* overlay = m_RebindOverlay.get()) overlay->SetActive(false);
    if (m_RebindStopEvent) m_RebindStopEvent->Raise(this, op.get());
  } else {
    if (m_RebindStopEvent) m_RebindStopEvent->Raise(this, op.get());
    if (engine::SceneObject* overlay = m_RebindOverlay.get()) overlay->SetActive(false);
  }
  UpdateBindingDisplay();
  // A stop listener may have started another rebind; the comparison keeps that newer operation
  // from being cleared here.
  if (rebindOperation == op) {
    if (op) op->Dispose();
    rebindOperation.reset();
  }
  // Comes last, once this operation is released, because the next part starts one of its own. With
  // parts 3 to 6, completing 3 leads to 4, and after 6 the probe of 7 ends the chain; a cancel
  // ends it at once and keeps the parts already rebound.
  if (completed && allCompositeParts && IsPart(*action, bindingIndex + 1))
    PerformInteractiveRebind(action, bindingIndex + 1, true);
}

void VEKO_UI_RebindInput::ResetToDefault() {
  engine::InputAction* action = nullptr;
  int index = -1;
  if (!ResolveActionAndBinding(action, index)) return;
  if (action->bindings()[static_cast<size_t>(index)].isComposite) {
    // Overrides of a composite sit on its parts, so each following part is cleared up to the first
    // binding that is not one.
    for (int i = index + 1; IsPart(*action, i); ++i) action->RemoveBindingOverride(i);
  } else {
    action->RemoveBindingOverride(index);
  }
  UpdateBindingDisplay();
}

void VEKO_UI_RebindInput::Awake() {
  UpdateActionLabel();
  UpdateBindingDisplay();
}

void VEKO_UI_RebindInput::OnEnable() {
  auto& list = activeRebindInputs();
  list.push_back(this);
  // The first entry switched on subscribes on behalf of all; later ones only join the list.
  if (list.size() == 1) ChangeSubscription() = engine::InputSystem::onActionChange().Add(&OnActionChange);
}

void VEKO_UI_RebindInput::OnDisable() {
  if (rebindOperation) {
    rebindOperation->Dispose();
    rebindOperation.reset();
  }
  auto& list = activeRebindInputs();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The last entry to leave removes the shared subscription, and the zeroed id lets the next first
  // entry start afresh.
  if (list.empty() && ChangeSubscription()) {
    engine::InputSystem::onActionChange().Remove(ChangeSubscription());
    ChangeSubscription() = 0;
  }
}

void VEKO_UI_RebindInput::OnActionChange(engine::Object& changed, engine::InputActionChange change) {
  if (change != engine::InputActionChange::BoundControlsChanged) return;
  // The changed object may be an action, a map or an asset. Each lookup climbs from the narrower
  // one when there is one, so a change to one action also refreshes entries for other actions of
  // the same map or asset.
  auto* changedAction = dynamic_cast<engine::InputAction*>(&changed);
  auto* changedMap = changedAction ? changedAction->actionMap() : dynamic_cast<engine::InputActionMap*>(&changed);
  auto* changedAsset = changedMap ? changedMap->asset() : dynamic_cast<engine::InputActionAsset*>(&changed);
  // Walks a copy, because refreshing raises an event whose listeners could switch entries on or
  // off and so alter the list during the loop.
  const auto entries = activeRebindInputs();
  for (VEKO_UI_RebindInput* e : entries) {
    engine::InputAction* a = e->Action();
    if (!a) continue;
    engine::InputActionMap* m = a->actionMap();
    if (a == changedAction || (m && m == changedMap) || (m && changedAsset && m->asset() == changedAsset))
      e->UpdateBindingDisplay();
  }
}
