#pragma once
// A set of action maps loaded from JSON, with binding overrides saved and loaded as JSON text.
//
// Asset file (assets/input/<name>.json):
//   {"maps": [{"name": "Driving", "id": "...", "actions": [
//       {"name": "Throttle", "type": "Value", "expectedControlType": "Axis", "id": "...", "processors": "",
//        "bindings": [
//          {"path": "<Keyboard>/w", "groups": "Keyboard", "id": "..."},
//          {"composite": "1DAxis", "name": "Arrows", "id": "...",
//           "parts": [{"name": "negative", "path": "<Keyboard>/s", "id": "..."},
//                     {"name": "positive", "path": "<Keyboard>/w", "id": "..."}]}]}]}]}
// Override text: {"bindings": [{"action": "Driving/Throttle", "id": "...", "path": "<Keyboard>/upArrow",
//                               "interactions": "", "processors": ""}]}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/input/InputActionMap.h"

namespace engine {

class InputActionAsset : public Asset {
 public:
  CD_TYPE(InputActionAsset, Asset)
  InputActionAsset() = default;
  ~InputActionAsset() override;

  // Reads the asset format above; nullptr with a log line naming `file` when it is malformed.
  static std::shared_ptr<InputActionAsset> FromJson(const Json& json, const std::string& file = "");
  static std::shared_ptr<InputActionAsset> FromJsonText(std::string_view text, const std::string& file = "");
  // By asset name from assets/input/<name>.json, shared and cached; nullptr with a log line when missing.
  static std::shared_ptr<InputActionAsset> Load(std::string_view name);
  Json ToJson() const;

  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
  size_t mapCount() const { return maps_.size(); }
  // By position; nullptr (with a log line) when out of range.
  InputActionMap* map(int index) const;
  InputActionMap* FindActionMap(std::string_view nameOrId) const;
  // "Map/Action", an action name (first match) or an action id.
  InputAction* FindAction(std::string_view nameOrId) const;
  InputActionMap& AddActionMap(std::string name);

  void Enable();
  void Disable();
  bool enabled() const;

  // Every binding that has an override, in the override text format.
  std::string SaveBindingOverridesAsJson() const;
  // Applies override text; with `removeExisting` every current override goes first. Malformed text is
  // refused as a whole with a log line and changes nothing; an entry naming an unknown action, binding or
  // control is skipped with a log line. True when the text was read.
  bool LoadBindingOverridesFromJson(std::string_view json, bool removeExisting = true);
  void RemoveAllBindingOverrides();

 private:
  std::vector<std::unique_ptr<InputActionMap>> maps_;
};

template <>
struct FieldIO<std::shared_ptr<InputActionAsset>> {
  static bool Read(const Json& j, std::shared_ptr<InputActionAsset>& v, SerialContext& c);
  static Json Write(const std::shared_ptr<InputActionAsset>& v, SerialContext&) {
    return v ? Json(v->name()) : Json(nullptr);
  }
};

}  // namespace engine
