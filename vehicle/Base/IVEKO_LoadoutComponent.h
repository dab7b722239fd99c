#pragma once
// What a loadout record offers: taking note of the current state of an upgrade or refit component.

namespace engine {
class Component;
}

class IVEKO_LoadoutComponent {
 public:
  virtual ~IVEKO_LoadoutComponent() = default;
  virtual void UpdateLoadout(engine::Component* component) = 0;
};
