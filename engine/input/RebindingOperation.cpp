#include "engine/input/RebindingOperation.h"
#include "engine/math/TextFormat.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"

namespace engine {

namespace {
constexpr float kActuation = 0.5f;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}
// "<Mouse>" covers every mouse control; "<Keyboard>/escape" only that key.
bool Matches(const std::string& path, const std::string& pattern) {
  if (!StartsWithNoCase(path, pattern)) return false;
  return path.size() == pattern.size() || pattern.back() == '>' || path[pattern.size()] == '/';
}
}  // namespace

RebindingOperation::RebindingOperation(InputAction& action, int bindingIndex) : action_(&action), bindingIndex_(-1) {
  WithTargetBinding(bindingIndex);
}

RebindingOperation::~RebindingOperation() = default;

RebindingOperation& RebindingOperation::WithTargetBinding(int bindingIndex) {
  bindingIndex_ = bindingIndex;
  const auto& bs = action_->bindings();
  if (bindingIndex >= 0 && bindingIndex < static_cast<int>(bs.size()) &&
      bs[static_cast<size_t>(bindingIndex)].isPartOfComposite)
    expectedControlType_ = "Button";  // composite parts read buttons (keys, stick directions)
  else
    expectedControlType_ = action_->expectedControlType();
  return *this;
}

RebindingOperation& RebindingOperation::WithControlsExcluding(std::string path) {
  excluded_.push_back(std::move(path));
  return *this;
}
RebindingOperation& RebindingOperation::WithCancelingThrough(std::string path) {
  cancelers_.push_back(std::move(path));
  return *this;
}
RebindingOperation& RebindingOperation::WithExpectedControlType(std::string type) {
  expectedControlType_ = std::move(type);
  return *this;
}
RebindingOperation& RebindingOperation::OnComplete(std::function<void(RebindingOperation&)> fn) {
  onComplete_ = std::move(fn);
  return *this;
}
RebindingOperation& RebindingOperation::OnCancel(std::function<void(RebindingOperation&)> fn) {
  onCancel_ = std::move(fn);
  return *this;
}

RebindingOperation& RebindingOperation::Start() {
  if (started_ || disposed_) return *this;
  if (bindingIndex_ < 0 || bindingIndex_ >= static_cast<int>(action_->bindings().size())) {
    Log::Error("{}: cannot rebind binding {}; the action has {} bindings", action_->name(), bindingIndex_,
               action_->bindings().size());
    return *this;
  }
  if (action_->enabled())
    Log::Warning("{}: rebinding while the action is enabled; it keeps reading its old control", action_->name());
  started_ = true;
  heldAtStart_.clear();
  for (const auto& d : InputSystem::devices())
    for (const auto& c : d->controls())
      if (c.magnitude() >= kActuation) heldAtStart_.push_back(&c);
  InputSystem::RegisterRebind(shared_from_this());
  return *this;
}

bool RebindingOperation::Accepts(const InputControl& c) const {
  if (c.noisy) return false;
  if (expectedControlType_.empty()) return true;
  const std::string& t = expectedControlType_;
  switch (c.type) {
    case InputControl::Type::Button:
      return TextFormat::EqualsIgnoreCase(t, "Button") || TextFormat::EqualsIgnoreCase(t, "Axis") ||
             TextFormat::EqualsIgnoreCase(t, "Key");
    case InputControl::Type::Axis: return TextFormat::EqualsIgnoreCase(t, "Axis");
    case InputControl::Type::Vector2:
      return TextFormat::EqualsIgnoreCase(t, "Vector2") || TextFormat::EqualsIgnoreCase(t, "Stick") ||
             TextFormat::EqualsIgnoreCase(t, "Dpad");
    case InputControl::Type::Vector3: return TextFormat::EqualsIgnoreCase(t, "Vector3");
  }
  return false;
}

void RebindingOperation::Poll() {
  if (!started_ || completed_ || canceled_ || disposed_) return;
  auto self = shared_from_this();  // callbacks may drop the caller's handle
  // Controls held when the rebind began count only after they are released.
  heldAtStart_.erase(std::remove_if(heldAtStart_.begin(), heldAtStart_.end(),
                                    [](const InputControl* c) { return c->magnitude() < kActuation; }),
                     heldAtStart_.end());
  Keyboard* kb = Keyboard::current();
  for (const auto& d : InputSystem::devices()) {
    if (!d->enabled()) continue;
    for (const auto& c : d->controls()) {
      bool actuated =
          c.magnitude() >= kActuation && std::find(heldAtStart_.begin(), heldAtStart_.end(), &c) == heldAtStart_.end();
      // A key tapped between two frames is already up again; its edge still counts.
      if (!actuated && d.get() == kb && c.derivedSign == 0 && c.components == 1)
        actuated = kb->WentDown(static_cast<KeyCode>(c.offset + 1));
      if (!actuated || c.noisy) continue;
      std::string path = c.path();
      for (const auto& p : cancelers_)
        if (Matches(path, p)) {
          Cancel();
          return;
        }
      bool excluded = false;
      for (const auto& p : excluded_) excluded = excluded || Matches(path, p);
      if (excluded || !Accepts(c)) continue;
      selected_ = path;
      Finish(true);
      return;
    }
  }
}

void RebindingOperation::Finish(bool complete) {
  auto self = shared_from_this();
  InputSystem::UnregisterRebind(this);
  if (complete) {
    if (!action_->ApplyBindingOverride(bindingIndex_, selected_)) {
      canceled_ = true;
      if (onCancel_) onCancel_(*this);
      return;
    }
    completed_ = true;
    if (onComplete_) onComplete_(*this);
  } else {
    canceled_ = true;
    if (onCancel_) onCancel_(*this);
  }
}

void RebindingOperation::Cancel() {
  if (!started_ || completed_ || canceled_ || disposed_) return;
  Finish(false);
}

void RebindingOperation::Dispose() {
  if (disposed_) return;
  if (started_ && !completed_ && !canceled_) canceled_ = true;
  disposed_ = true;
  onComplete_ = nullptr;
  onCancel_ = nullptr;
  InputSystem::UnregisterRebind(this);
}

}  // namespace engine
