#pragma once
// A named group of actions (driving, camera, recorder), enabled and disabled together.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputAction.h"

namespace engine {

class InputActionMap : public Object {
 public:
  explicit InputActionMap(std::string name);
  ~InputActionMap() override;

  const std::string& id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  InputActionAsset* asset() const { return asset_; }

  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  size_t actionCount() const { return actions_.size(); }
  // By position; nullptr (with a log line) when out of range.
  InputAction* action(int index) const;
  // By name (case-insensitive) or id; nullptr when missing.
  InputAction* FindAction(std::string_view nameOrId) const;
  InputAction& AddAction(std::string name, InputAction::Type type = InputAction::Type::Value,
                         std::string expectedControlType = "");

  void Enable();
  void Disable();
  // True while any of its actions is enabled.
  bool enabled() const;

 private:
  friend class InputActionAsset;
  std::string id_;
  InputActionAsset* asset_ = nullptr;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
