#pragma once
// A sound emitter on a scene object: plays a clip (looping or once) with volume, pitch and, when spatial,
// distance roll-off from the listener; the audio system advances and mixes it each frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {

class AudioSystem;
class AudioLowPassFilter;
class AudioHighPassFilter;

class AudioSource : public Component {
 public:
  CD_COMPONENT(AudioSource, engine::Component)
  enum class RolloffMode { Logarithmic, Linear, Custom };

  AudioSource();
  ~AudioSource() override;

  // What the mix reads of a playing source every frame (these fields and the play state after them) is one
  // cache line of its own; what only a heard voice reads is on the next.
  alignas(64) std::shared_ptr<AudioClip> clip;  ///< changing it while playing stops the source
  float volume = 1;                             ///< 0..1
  float pitch = 1;                              ///< playback rate, -3..3 (negative plays backwards)
  float spatialBlend = 0;                       ///< 0 flat .. 1 fully positional
  bool mute = false;
  bool loop = false;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float lastGain_ = 0;
  bool hasLastPosition_ = false;
  bool live_ = false;  // in the audio system's list of sources that play or just stopped
  bool off_ = false;   // switched off since it last played or was switched on: the mix passes it over
  uint8_t marks_ = 0;  // kGone, kOneShots, kFilters, kCheckFilters
  double position_ = 0;  // frames into `playingClip_`
  uint64_t voiceId_ = 0;  // changes on each Play so back ends restart their voice
  const AudioClip* playingRaw_ = nullptr;  // playingClip_.get()

 public:
  alignas(64) std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  ///< none: straight to the listener
  float dopplerLevel = 1;   ///< 0..5, scale of the pitch shift from relative motion
  float minDistance = 1;    ///< m, full volume inside
  float maxDistance = 500;  ///< m, where the roll-off ends
  RolloffMode rolloffMode = RolloffMode::Logarithmic;
  bool ignoreListenerPause = false;
  bool ignoreListenerVolume = false;

 private:
  Vector3 lastPosition_;
  const Transform* transformOf_ = nullptr;  // the owner's, kept at registration so the mix skips the component
  // transformOf_'s parent as the mix last read it: a parent changes only with a structure change, after which
  // the mix reads it again, so a heard source's world point needs no read of its transform's first line.
  const Transform* parentOf_ = nullptr;

 public:
  bool playOnAwake = true;  ///< plays the clip whenever the source is enabled
  int priority = 128;       ///< 0 most important .. 256
  // Read by the mix only in Custom roll-off.
  AnimationCurve customRolloffCurve;  ///< Custom: gain over distance / maxDistance
  CD_FIELDS(clip, outputAudioMixerGroup, mute, playOnAwake, loop, priority, volume, pitch, spatialBlend, dopplerLevel,
            minDistance, maxDistance, rolloffMode, customRolloffCurve, ignoreListenerPause, ignoreListenerVolume)

  // Starts the clip from its beginning (or from a time set while stopped). Without a clip nothing plays.
  void Play();
  void Stop();  // also ends one-shots; time goes back to 0
  void Pause();
  void UnPause();
  // Plays `oneShot` once on top of whatever the source plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Plays a clip at a world point from a temporary object, destroyed once the clip has ended.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);
  CD_METHODS(Play, Stop, Pause, UnPause)

  // Playing, also while the listener is paused; false when stopped, paused or finished.
  bool isPlaying() const { return playing_ && !paused_ && clip && clip.get() == playingRaw_; }
  bool isPaused() const { return paused_; }
  float time() const;  ///< s into the clip
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int frames);
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  // Gain the last mix gave the main clip (volume, listener, mixer group, roll-off); 0 when silent.
  float lastGain() const { return lastGain_; }
  // Gain of the distance roll-off alone at `distance` metres, blended by spatialBlend.
  float DistanceGain(float distance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void MarkDestroyed() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    double position = 0;  // frames
    uint64_t voiceId = 0;
  };

  static constexpr uint8_t kGone = 1;          // marked destroyed
  static constexpr uint8_t kOneShots = 2;      // oneShots_ is not empty
  static constexpr uint8_t kFilters = 4;       // lowPass_ or highPass_ is set
  static constexpr uint8_t kCheckFilters = 8;  // joined the mix since its filters and parent were last looked up
  void SetMark(uint8_t m, bool on) { marks_ = static_cast<uint8_t>(on ? (marks_ | m) : (marks_ & ~m)); }

  std::shared_ptr<AudioClip> playingClip_;
  std::vector<OneShot> oneShots_;
  // The filters on this object, looked up again only when its components change.
  uint64_t filtersAt_ = ~uint64_t{0};
  AudioLowPassFilter* lowPass_ = nullptr;
  AudioHighPassFilter* highPass_ = nullptr;
  uint64_t registeredAt_ = 0;  // the audio system's registration stamp, 0 while not registered
};

}  // namespace engine

CD_ENUM_NAMES(engine::AudioSource::RolloffMode, "Logarithmic", "Linear", "Custom")
