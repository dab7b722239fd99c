/*
 * Plays one clip at a time on its own object: Play picks the clip and resets the time, Advance
 * moves the time on and samples. The component turns off its own updates and is registered with
 * AnimationSystem while enabled. Disabling keeps the clip and its time.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

CD_REGISTER(engine::Animation)

namespace engine {

Animation::Animation() { SetReceivesUpdates(false); }
Animation::~Animation() = default;

bool Animation::Play() {
  if (!clip) {
    // An empty entry in reported_ stands for the missing default clip, so this warning is logged
    // once per component.
    if (std::find(reported_.begin(), reported_.end(), "") == reported_.end()) {
      reported_.emplace_back();
      Log::Warning("Animation on \"{}\" has no default clip", sceneObject().name());
    }
    return false;
  }
  playing_ = clip;
  time_ = 0;
  return true;
}

bool Animation::Play(std::string_view clipName) {
  if (clip && clip->name() == clipName) return Play();
  for (const auto& c : clips)
    if (c && c->name() == clipName) {
      playing_ = c;
      time_ = 0;
      return true;
    }
  if (std::find(reported_.begin(), reported_.end(), clipName) == reported_.end()) {
    reported_.emplace_back(clipName);
    Log::Warning("Animation on \"{}\": no clip \"{}\"", sceneObject().name(), clipName);
  }
  return false;
}

// Leaves the object in the pose last sampled.
void Animation::Stop() {
  playing_.reset();
  time_ = 0;
}

bool Animation::IsPlaying(std::string_view clipName) const { return playing_ && playing_->name() == clipName; }

void Animation::Advance(float dt) {
  if (!playing_ || !owner()) return;
  std::shared_ptr<AnimationClip> c = playing_;  // sampling may stop or swap it
  time_ += dt;
  c->SampleAnimation(sceneObject(), c->WrapTime(time_));
  // The end pose is applied before stopping: with length 1 and time 0.95, a step of 0.1 samples at
  // 1 and then stops. The comparison with c spares another clip that sampling may have started.
  if (c->wrapMode == AnimationClip::WrapMode::Once && time_ >= c->length && playing_ == c) Stop();
}

void Animation::OnEnable() {
  world().GetOrAddSystem<AnimationSystem>().Register(*this);
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
  if (auto* s = world().GetSystem<AnimationSystem>()) s->Unregister(*this);
}
void Animation::OnDestroy() {
  if (auto* s = world().GetSystem<AnimationSystem>()) s->Unregister(*this);
}

}  // namespace engine
