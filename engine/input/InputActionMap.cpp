/*
 * Owns a named group of actions, finds them by name or id, and switches them on or off together,
 * telling listeners of InputSystem::onActionChange after the actions have been switched.
 */
#include "engine/input/InputActionMap.h"
#include "engine/math/TextFormat.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputActionMap::InputActionMap(std::string name) {
  SetName(std::move(name));
  // Reads the stored name back, because the parameter has already been moved from.
  id_ = this->name();
}

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::action(int index) const {
  if (index < 0 || index >= static_cast<int>(actions_.size())) {
    Log::Error("input map {}: no action at position {} ({} actions)", name(), index, actions_.size());
    return nullptr;
  }
  return actions_[static_cast<size_t>(index)].get();
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
  for (const auto& a : actions_)
    if (TextFormat::EqualsIgnoreCase(a->name(), nameOrId) || a->id() == nameOrId) return a.get();
  return nullptr;
}

InputAction& InputActionMap::AddAction(std::string name, InputAction::Type type, std::string expectedControlType) {
  // Each action has its own allocation, so the returned reference stays valid when the vector
  // grows.
  actions_.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType)));
  actions_.back()->map_ = this;
  return *actions_.back();
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->Enable();
  InputSystem::onActionChange().Raise(*this, InputActionChange::ActionMapEnabled);
}

void InputActionMap::Disable() {
  for (auto& a : actions_) a->Disable();
  InputSystem::onActionChange().Raise(*this, InputActionChange::ActionMapDisabled);
}

// One enabled action is enough, so a map without actions reports false even after Enable().
bool InputActionMap::enabled() const {
  for (const auto& a : actions_)
    if (a->enabled()) return true;
  return false;
}

}  // namespace engine
