#pragma once
// Creates a configured audio source on its own object below a car or prop's "All Audio Sources" child.
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class AudioSource;
class AudioClip;
class AudioMixerGroup;
}  // namespace engine

class VEKO_AudioSource {
 public:
  // Both distances 0 make a flat (2D) source; any other pair a positional one.
  static engine::AudioSource* NewAudioSource(engine::SceneObject& go, const std::string& audioName, float minDistance,
                                             float maxDistance, float volume,
                                             std::shared_ptr<engine::AudioClip> audioClip, bool loop, bool playNow,
                                             bool destroyAfterFinished);
  // The same, routed to `audioMixer` when it is set.
  static engine::AudioSource* NewAudioSource(std::shared_ptr<engine::AudioMixerGroup> audioMixer,
                                             engine::SceneObject& go, const std::string& audioName, float minDistance,
                                             float maxDistance, float volume,
                                             std::shared_ptr<engine::AudioClip> audioClip, bool loop, bool playNow,
                                             bool destroyAfterFinished);
  // A sound given no distances plays flat (2D); any other is placed in the world.
  static float SpatialBlendFor(float minDistance, float maxDistance) {
    return (minDistance == 0 && maxDistance == 0) ? 0.0f : 1.0f;
  }
  static void NewHighPassFilter(engine::AudioSource* source, float freq, int level);
  static void NewLowPassFilter(engine::AudioSource* source, float freq);
};
