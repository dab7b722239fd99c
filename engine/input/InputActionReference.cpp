/*
 * Names an action by text, as asset name plus "Map/Action", and finds the live InputAction on
 * demand, keeping the asset it last loaded.
 */
#include "engine/input/InputActionReference.h"

namespace engine {

InputActionReference InputActionReference::Create(const std::shared_ptr<InputActionAsset>& asset,
                                                  const InputAction& action) {
  InputActionReference r;
  r.asset = asset ? asset->name() : "";
  r.action = action.actionMap() ? action.actionMap()->name() + "/" + action.name() : action.name();
  r.loaded_ = asset;
  return r;
}

InputAction* InputActionReference::Get() const {
  if (action.empty()) return nullptr;
  // Changing the asset name makes the held asset stale, so the next call loads again.
  if (!loaded_ || loaded_->name() != asset) {
    if (asset.empty()) return nullptr;
    loaded_ = InputActionAsset::Load(asset);
  }
  return loaded_ ? loaded_->FindAction(action) : nullptr;
}

}  // namespace engine
