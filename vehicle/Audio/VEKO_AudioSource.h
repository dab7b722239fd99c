#pragma once
// Creates a configured audio source on its own object below a car or prop's "All Audio Sources" child.
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class AudioSource;
class AudioClip;
}  // namespace engine

class VEKO_AudioSource {
 public:
  static engine::AudioSource* NewAudioSource(engine::SceneObject& go, const std::string& audioName, float minDistance,
                                             float maxDistance, float volume,
                                             std::shared_ptr<engine::AudioClip> audioClip, bool loop, bool playNow,
                                             bool destroyAfterFinished);
};
