#pragma once
// Interactive rebinding of one binding: waits for the next actuated control and makes it the override.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

class InputAction;

class RebindingOperation : public std::enable_shared_from_this<RebindingOperation> {
 public:
  RebindingOperation(InputAction& action, int bindingIndex);
  ~RebindingOperation();

  RebindingOperation& WithTargetBinding(int bindingIndex);
  // Controls whose path starts with `path` are never taken ("<Mouse>", "<Keyboard>/escape").
  RebindingOperation& WithControlsExcluding(std::string path);
  // Actuating this control cancels the rebind.
  RebindingOperation& WithCancelingThrough(std::string path);
  // "Button", "Axis", "Vector2"; empty accepts any control that is not noisy.
  RebindingOperation& WithExpectedControlType(std::string type);
  RebindingOperation& OnComplete(std::function<void(RebindingOperation&)> fn);
  RebindingOperation& OnCancel(std::function<void(RebindingOperation&)> fn);
  // Starts listening; controls already held are ignored until released.
  RebindingOperation& Start();
  void Cancel();
  // Cancels when still running and detaches from the action; callbacks no longer run.
  void Dispose();

  bool started() const { return started_; }
  bool completed() const { return completed_; }
  bool canceled() const { return canceled_; }
  bool disposed() const { return disposed_; }
  InputAction* action() const { return action_; }
  int bindingIndex() const { return bindingIndex_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  // The chosen control's path once completed ("<Keyboard>/upArrow").
  const std::string& selectedControlPath() const { return selected_; }

  // Called once per frame by the input system while started.
  void Poll();

 private:
  bool Accepts(const InputControl& c) const;
  void Finish(bool complete);

  InputAction* action_;
  int bindingIndex_;
  std::vector<std::string> excluded_;
  std::vector<std::string> cancelers_;
  std::string expectedControlType_;
  std::function<void(RebindingOperation&)> onComplete_, onCancel_;
  std::vector<const InputControl*> heldAtStart_;
  std::string selected_;
  bool started_ = false, completed_ = false, canceled_ = false, disposed_ = false;
};

}  // namespace engine
