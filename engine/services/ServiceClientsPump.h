#pragma once
// Lets the service clients deliver their notifications at the start of every frame, on the main thread.
#include "engine/core/World.h"

namespace engine {

class ServiceClientsPump : public WorldSystem {
 public:
  explicit ServiceClientsPump(World&) {}
  void OnFrameStart() override;
};

}  // namespace engine
