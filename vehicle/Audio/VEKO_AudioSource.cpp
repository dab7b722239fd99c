/*
 * Builds a configured sound source on a new child object, so that one car or prop can carry many
 * of them, grouped below a single holder made on first need. The shorter overload passes a null
 * mixer to the full one, which does the work and starts playback only once the fields are set. The
 * two filter functions add an effect to a source's own object and ignore null, which the builder
 * can return.
 */
#include "vehicle/Audio/VEKO_AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

engine::AudioSource* VEKO_AudioSource::NewAudioSource(engine::SceneObject& go, const std::string& audioName,
                                                      float minDistance, float maxDistance, float volume,
                                                      std::shared_ptr<engine::AudioClip> audioClip, bool loop,
                                                      bool playNow, bool destroyAfterFinished) {
  return NewAudioSource(nullptr, go, audioName, minDistance, maxDistance, volume, std::move(audioClip), loop, playNow,
                        destroyAfterFinished);
}

engine::AudioSource* VEKO_AudioSource::NewAudioSource(std::shared_ptr<engine::AudioMixerGroup> audioMixer,
                                                      engine::SceneObject& go, const std::string& audioName,
                                                      float minDistance, float maxDistance, float volume,
                                                      std::shared_ptr<engine::AudioClip> audioClip, bool loop,
                                                      bool playNow, bool destroyAfterFinished) {
  engine::SceneObject* holder = go.Find("All Audio Sources");
  if (!holder) {
    holder = &go.CreateChild("All Audio Sources");
    holder->transform().SetLocalPosition(engine::Vector3::zero());
    holder->transform().SetLocalRotation(engine::Quaternion::identity());
  }
  // Each call makes a new object, even for a name already in use. The pose is set in world space,
  // so the source starts on `go` even if the holder found above has been moved.
  engine::SceneObject& obj = holder->CreateChild(audioName);
  obj.transform().SetPositionAndRotation(go.transform().position(), go.transform().rotation());

  auto& source = obj.AddComponent<engine::AudioSource>();
  if (audioMixer) source.outputAudioMixerGroup = std::move(audioMixer);
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.volume = volume;
  source.clip = audioClip;
  source.loop = loop;
  source.dopplerLevel = 0.5f;
  source.ignoreListenerPause = false;
  source.ignoreListenerVolume = false;
  source.rolloffMode = engine::AudioSource::RolloffMode::Logarithmic;
  source.spatialBlend = SpatialBlendFor(minDistance, maxDistance);
  source.playOnAwake = playNow;
  if (playNow) source.Play();
  // Outside a frame a source with nothing to play goes at once: hand back nullptr then, never a freed one.
  engine::Ref<engine::AudioSource> made(&source);
  // The countdown starts here, not at a later Play: a 2.5 s clip goes 2.5 s from now, even when
  // `loop` is set or `playNow` is not. Without a clip the delay is 0.
  if (destroyAfterFinished) go.world().Destroy(&obj, audioClip ? audioClip->length() : 0.0f);
  return made.get();
}

void VEKO_AudioSource::NewHighPassFilter(engine::AudioSource* source, float freq, int level) {
  if (!source) return;
  auto& filter = source->sceneObject().AddComponent<engine::AudioHighPassFilter>();
  filter.cutoffFrequency = freq;
  filter.resonanceQ = static_cast<float>(level);
}

void VEKO_AudioSource::NewLowPassFilter(engine::AudioSource* source, float freq) {
  if (!source) return;
  source->sceneObject().AddComponent<engine::AudioLowPassFilter>().cutoffFrequency = freq;
}
