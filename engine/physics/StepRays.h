#pragma once
// While it lives inside a physics step, rays read the colliders as the last step left them: bringing every
// collider of a city up to date before each ray (a walk over thousands of them) costs more than the cars'
// whole driving, and a collider placed since then shows up from the next step on. Outside a step, or in
// the first one, rays sync as usual.
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {

class StepRays {
 public:
  StepRays() : was_(Physics::autoSyncTransforms()) {
    if (was_ && Time::State().inFixedTimeStep && Time::fixedTime() > Time::fixedDeltaTime())
      Physics::SetAutoSyncTransforms(false);
  }
  ~StepRays() { Physics::SetAutoSyncTransforms(was_); }
  StepRays(const StepRays&) = delete;
  StepRays& operator=(const StepRays&) = delete;

 private:
  bool was_;
};

// Outside a step, for rays whose answer only has to be as fresh as the last step (a camera's occlusion
// test): bodies are where that step left them and static colliders do not move, so the whole-world sync
// before each ray is skipped. Before the first step, rays sync as usual.
class SettledRays {
 public:
  SettledRays() : was_(Physics::autoSyncTransforms()) {
    if (was_ && Time::fixedTime() > Time::fixedDeltaTime()) Physics::SetAutoSyncTransforms(false);
  }
  ~SettledRays() { Physics::SetAutoSyncTransforms(was_); }
  SettledRays(const SettledRays&) = delete;
  SettledRays& operator=(const SettledRays&) = delete;

 private:
  bool was_;
};

}  // namespace engine
