#pragma once
// Keeps at most one toggle of a set on (radio buttons).
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
 public:
  CD_COMPONENT(ToggleGroup, Component)
  bool allowSwitchOff = false;  ///< true: the last toggle that is on may be turned off
  CD_FIELDS(allowSwitchOff)

  ToggleGroup() { SetReceivesUpdates(false); }

  void RegisterToggle(Toggle& t);
  void UnregisterToggle(Toggle& t);
  // Turns every other registered toggle off.
  void NotifyToggleOn(Toggle& t, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
