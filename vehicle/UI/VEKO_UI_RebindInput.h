/*
 * Declares the options entry: the reference and id that name its binding, the optional widgets and
 * events that present it, and the operation that exists while a rebind runs. The property setters
 * store a value and refresh the texts that depend on it, whereas a direct write to a field leaves
 * them as they are until the next update call.
 */
#pragma once
// One rebindable binding of an options screen: shows the action and its binding and rebinds it interactively.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RebindingOperation.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_RebindInput : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_RebindInput, VEKO_UIComponent)

  // (entry, display text, device layout name, control path).
  using UpdateBindingUIEvent =
      engine::Event<VEKO_UI_RebindInput*, const std::string&, const std::string&, const std::string&>;
  // (entry, the rebinding operation).
  using InteractiveRebindEvent = engine::Event<VEKO_UI_RebindInput*, engine::RebindingOperation*>;

  engine::InputActionReference m_Action;
  // Compared with the ids of the action's bindings; being an id and not an index, it still fits
  // when the bindings change order.
  std::string m_BindingId;
  engine::InputAction::DisplayStringOptions m_DisplayStringOptions = engine::InputAction::DisplayStringOptions::None;
  engine::Ref<engine::Text> m_ActionLabel;
  engine::Ref<engine::Text> m_BindingText;
  // Shown from the start of a rebind until FinishRebind hides it; may be unset.
  engine::Ref<engine::SceneObject> m_RebindOverlay;
  engine::Ref<engine::Text> m_RebindText;
  // The three events stay null until their accessor is first called.
  std::unique_ptr<UpdateBindingUIEvent> m_UpdateBindingUIEvent;
  std::unique_ptr<InteractiveRebindEvent> m_RebindStartEvent;
  std::unique_ptr<InteractiveRebindEvent> m_RebindStopEvent;
  // Set while a rebind runs. Ownership is shared so that FinishRebind can hold the operation while
  // its listeners run, even if one of them clears this field.
  std::shared_ptr<engine::RebindingOperation> rebindOperation;

  CD_FIELDS(m_Action, m_BindingId, m_DisplayStringOptions, m_ActionLabel, m_BindingText, m_RebindOverlay, m_RebindText)

  // The switched-on entries; empty while none is on.
  static std::vector<VEKO_UI_RebindInput*>& activeRebindInputs();

  const engine::InputActionReference& actionReference() const { return m_Action; }
  void actionReference(engine::InputActionReference v);
  const std::string& bindingId() const { return m_BindingId; }
  void bindingId(std::string v);
  engine::InputAction::DisplayStringOptions displayStringOptions() const { return m_DisplayStringOptions; }
  void displayStringOptions(engine::InputAction::DisplayStringOptions v);
  engine::Text* actionLabel() const { return m_ActionLabel.get(); }
  void actionLabel(engine::Text* v);
  engine::Text* bindingText() const { return m_BindingText.get(); }
  void bindingText(engine::Text* v);
  engine::SceneObject* rebindOverlay() const { return m_RebindOverlay.get(); }
  void rebindOverlay(engine::SceneObject* v) { m_RebindOverlay.Reset(v); }
  engine::Text* rebindPrompt() const { return m_RebindText.get(); }
  void rebindPrompt(engine::Text* v) { m_RebindText.Reset(v); }
  UpdateBindingUIEvent& updateBindingUIEvent();
  // Calling this creates the event even if no handler is added, and its existence alone suppresses
  // the "<Waiting...>" text in the binding label.
  InteractiveRebindEvent& startRebindEvent();
  InteractiveRebindEvent& stopRebindEvent();
  // Null when no rebind is running; the entry keeps ownership, so the pointer should not be stored
  // beyond the rebind.
  engine::RebindingOperation* ongoingRebind() const { return rebindOperation.get(); }

  // The action of the reference, in the shared asset of VEKO_InputActions.
  engine::InputAction* Action() const;
  // Both arguments are outputs, and the index may be used only when the result is true.
  bool ResolveActionAndBinding(engine::InputAction*& action, int& bindingIndex);
  void StartInteractiveRebind();
  void ResetToDefault();
  void UpdateBindingDisplay();
  void UpdateActionLabel();
  // With allCompositeParts set, completing one part goes on to the next; otherwise just the given
  // binding is rebound. A rebind already running on this entry is cancelled first.
  void PerformInteractiveRebind(engine::InputAction* action, int bindingIndex, bool allCompositeParts);

  CD_METHODS(StartInteractiveRebind, ResetToDefault, UpdateBindingDisplay)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Static because one subscription serves all enabled entries; it goes through the shared list to
  // find those affected.
  static void OnActionChange(engine::Object& changed, engine::InputActionChange change);
  void FinishRebind(engine::InputAction* action, int bindingIndex, bool allCompositeParts, bool completed);
};
