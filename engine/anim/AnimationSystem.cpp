/*
 * Steps the registered animators and then the animations, both held as raw pointers without
 * ownership, so a component must unregister before it is destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

AnimationSystem* AnimationSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetOrAddSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::AfterUpdate() {
  // Copies: animating a property may switch components on or off, which edits the lists.
  std::vector<Animator*> animators = animators_;
  // The search compares addresses only, so a component unregistered earlier in this loop is
  // dropped before its pointer is followed. One registered meanwhile waits for the next frame.
  for (Animator* a : animators)
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end() && Alive(a) && a->isActiveAndEnabled())
      a->Advance(a->FrameDelta());
  // Copied after the animators ran, so an animation they switched on still plays this frame.
  std::vector<Animation*> animations = animations_;
  const float dt = world_.time().deltaTime;
  for (Animation* a : animations)
    if (std::find(animations_.begin(), animations_.end(), a) != animations_.end() && Alive(a) &&
        a->isActiveAndEnabled())
      a->Advance(dt);
}

void AnimationSystem::Register(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}
void AnimationSystem::Unregister(Animator& a) { std::erase(animators_, &a); }
void AnimationSystem::Register(Animation& a) {
  if (std::find(animations_.begin(), animations_.end(), &a) == animations_.end()) animations_.push_back(&a);
}
void AnimationSystem::Unregister(Animation& a) { std::erase(animations_, &a); }

}  // namespace engine
