#pragma once
// A designer field naming an action inside an input-action asset: {"asset": "Name", "action": "Map/Action"}.
#include <memory>
#include <string>

#include "engine/core/Serialization.h"
#include "engine/input/InputActionAsset.h"

namespace engine {

struct InputActionReference {
  std::string asset;   ///< asset name (assets/input/<asset>.json)
  std::string action;  ///< "Map/Action", an action name or an action id
  CD_PLAIN_FIELDS(asset, action)

  // Points at an action of a live asset (code and tests).
  static InputActionReference Create(const std::shared_ptr<InputActionAsset>& asset, const InputAction& action);
  // The action, or nullptr when the asset or the action is missing.
  InputAction* Get() const;
  explicit operator bool() const { return Get() != nullptr; }

 private:
  mutable std::shared_ptr<InputActionAsset> loaded_;
};

}  // namespace engine
