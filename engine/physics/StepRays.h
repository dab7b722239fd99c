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

}  // namespace engine
