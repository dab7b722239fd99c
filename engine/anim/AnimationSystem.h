#pragma once
// Advances the world's animators and animations once per frame, after Update and before LateUpdate, so
// LateUpdate sees (and may override) the animated poses.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);
  void AfterUpdate() override;

  void Register(Animator& a);
  void Unregister(Animator& a);
  void Register(Animation& a);
  void Unregister(Animation& a);
  // The system of the current world, made on first use; null without a world.
  static AnimationSystem* Current();

 private:
  World& world_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
};

}  // namespace engine
