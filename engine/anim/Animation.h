#pragma once
// Plays animation clips by name on its object without a state machine (a looping pivot move, a one-off).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
 public:
  CD_COMPONENT(Animation, engine::Component)
  Animation();
  ~Animation() override;

  std::shared_ptr<AnimationClip> clip;                ///< the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;  ///< others playable by name
  bool playAutomatically = true;                      ///< plays `clip` when enabled
  CD_FIELDS(clip, clips, playAutomatically)

  // Plays the default clip / the clip of that name from its start; false (logged once) when there is none.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clipName) const;
  float time() const { return time_; }  ///< s into the playing clip

  void Advance(float dt);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<AnimationClip> playing_;
  float time_ = 0;
  std::vector<std::string> reported_;
};

}  // namespace engine
