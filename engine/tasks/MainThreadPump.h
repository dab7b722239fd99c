#pragma once
// Runs the work that other threads handed to the main thread, once per frame before any game code.
#include "engine/core/World.h"
#include "engine/tasks/MainThreadQueue.h"

namespace engine {

class MainThreadPump final : public WorldSystem {
 public:
  explicit MainThreadPump(World&) {}
  void OnFrameStart() override { MainThreadQueue::Shared().Drain(); }
};

}  // namespace engine
