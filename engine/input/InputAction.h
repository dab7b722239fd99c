#pragma once
// A named input of the game (throttle, look, start engine) with bindings, a phase, callbacks and a value.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControl.h"
#include "engine/math/Vector.h"

namespace engine {

class InputActionMap;
class InputActionAsset;
class RebindingOperation;

class InputAction : public Object {
 public:
  // Button: performed on press, cancelled on release. Value: started/performed when it leaves rest,
  // performed on every change, cancelled back at rest. PassThrough: performed on every change.
  enum class Type { Value, Button, PassThrough };
  enum class Phase { Disabled, Waiting, Started, Performed, Canceled };
  enum class DisplayStringOptions { None = 0, DontOmitDevice = 1, IgnoreBindingOverrides = 2 };

  struct CallbackContext {
    InputAction* action = nullptr;
    Phase phase = Phase::Waiting;
    const InputControl* control = nullptr;  ///< the control that drove the change, if any
    double time = 0;
    template <class T>
    T ReadValue() const;
    bool performed() const { return phase == Phase::Performed; }
    bool started() const { return phase == Phase::Started; }
    bool canceled() const { return phase == Phase::Canceled; }
  };

  InputAction(std::string name, Type type = Type::Value, std::string expectedControlType = "");
  ~InputAction() override;

  const std::string& id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  Type type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  InputActionMap* actionMap() const { return map_; }
  const std::string& processors() const { return processors_; }
  void SetProcessors(std::string p) { processors_ = std::move(p); }

  // Bindings in order; a composite head is followed by its parts.
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  InputBinding& AddBinding(std::string path, std::string groups = "");
  // Adds a composite head ("1DAxis", "2DVector") and returns its index; add parts with AddCompositePart.
  int AddCompositeBinding(std::string compositeType, std::string name = "");
  InputBinding& AddCompositePart(std::string partName, std::string path, std::string groups = "");
  // Index of the binding with this id, or -1.
  int GetBindingIndex(std::string_view bindingId) const;

  void Enable();
  void Disable();
  bool enabled() const { return enabled_; }
  Phase phase() const { return phase_; }

  // The current value; zero while disabled.
  template <class T>
  T ReadValue() const;
  float magnitude() const;
  bool IsPressed() const;
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;
  bool WasPerformedThisFrame() const;
  bool triggered() const { return WasPerformedThisFrame(); }

  Event<const CallbackContext&> started;
  Event<const CallbackContext&> performed;
  Event<const CallbackContext&> canceled;

  // "W", "W/S/A/D" for a composite (parts in order), "Left Stick"; also the device layout and control
  // path of the binding (empty for a composite head).
  std::string GetBindingDisplayString(int bindingIndex, DisplayStringOptions options,
                                      std::string* deviceLayoutName = nullptr,
                                      std::string* controlPath = nullptr) const;
  std::string GetBindingDisplayString(int bindingIndex) const {
    return GetBindingDisplayString(bindingIndex, DisplayStringOptions::None);
  }
  // Every non-composite-part binding's display string joined by " | ".
  std::string GetBindingDisplayString() const;

  // Overrides: an unknown control path is refused with a log line and the binding stays as it was.
  bool ApplyBindingOverride(int bindingIndex, std::string_view path);
  void RemoveBindingOverride(int bindingIndex);
  void RemoveAllBindingOverrides();

  // Interactive rebinding of one binding; configure, then Start().
  std::shared_ptr<RebindingOperation> PerformInteractiveRebinding(int bindingIndex = -1);

  // Called by the input system once per frame while enabled.
  void Evaluate(double time);

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  friend class InputSystem;
  struct Resolved {
    int bindingIndex;
    const InputControl* control;  // nullptr for composite heads
    int partOf;                   // head index for parts, -1 otherwise
  };
  void Resolve() const;
  bool ApplyOverrideQuiet(int bindingIndex, std::string_view path);
  bool ValidIndex(int bindingIndex, const char* what) const;
  void Raise(Phase p, const InputControl* c, double time);
  Vector3 ComputeValue(const InputControl** driver) const;
  void NotifyBindingsChanged();

  std::string id_;
  Type type_;
  std::string expectedControlType_;
  std::string processors_;
  std::vector<InputBinding> bindings_;
  InputActionMap* map_ = nullptr;
  bool enabled_ = false;
  Phase phase_ = Phase::Disabled;
  Vector3 value_;
  float magnitude_ = 0;
  bool pressed_ = false;
  int64_t pressedFrame_ = -1, releasedFrame_ = -1, performedFrame_ = -1;
  mutable std::vector<Resolved> resolved_;
  mutable uint64_t resolvedGeneration_ = 0;
  mutable bool valueIsVector_ = false;
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;
template <>
Vector3 InputAction::ReadValue<Vector3>() const;
template <>
bool InputAction::ReadValue<bool>() const;
template <class T>
T InputAction::CallbackContext::ReadValue() const {
  return action ? action->ReadValue<T>() : T{};
}

}  // namespace engine
