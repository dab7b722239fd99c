/*
 * Tracks the enabled toggles of a set and switches the others off when one goes on. The calls go
 * back into Toggle::Set, which in turn asks AnyTogglesOn.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& t) {
  for (const auto& r : toggles_)
    if (r.get() == &t) return;
  toggles_.emplace_back(&t);
}

// Also drops references whose toggle is gone.
void ToggleGroup::UnregisterToggle(Toggle& t) {
  toggles_.erase(
      std::remove_if(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return !r || r.get() == &t; }),
      toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& t, bool sendCallback) {
  // Listeners may register or unregister toggles during the loop, which would invalidate iterators
  // into toggles_.
  auto copy = toggles_;
  for (const auto& r : copy)
    if (Toggle* o = r.get(); o && o != &t) o->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const auto& r : toggles_)
    if (r && r->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this permission the last toggle would turn itself back on in Toggle::Set.
  allowSwitchOff = true;
  auto copy = toggles_;
  for (const auto& r : copy)
    if (r) r->Set(false, sendCallback);
  allowSwitchOff = old;
}

}  // namespace engine

CD_REGISTER(engine::ToggleGroup)
