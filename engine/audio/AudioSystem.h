#pragma once
// The world's audio: advances every playing source, computes its gain and hands the voices to a back end
// ("none", "openal" or "wave").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;

struct AudioBackendOptions {
  std::string wavePath;    ///< "wave": the file the mix is written to
  int sampleRate = 44100;  ///< "wave": output rate, Hz
};

class AudioSystem final : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // Switches the output. "openal" falls back to "none" when no device opens, "wave" when the file cannot
  // be written; unknown names are refused. True when the asked back end runs.
  bool UseBackend(std::string_view name, const AudioBackendOptions& options = {});
  std::string_view backendName() const { return backend_->name(); }
  // Ends the output (the wave file is complete afterwards); the back end becomes "none".
  void CloseBackend();

  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float v);
  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool p) { listenerPaused_ = p; }

  // The voices handed to the back end by the last frame.
  const std::vector<AudioVoice>& voices() const { return voices_; }

  // Runs the frame's audio after LateUpdate, on the frame's unscaled time.
  void Render() override;
  // Advances and mixes by `seconds`; Render calls it with the frame time.
  void Mix(float seconds);

  // Used by the components.
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Register(AudioListener& l);
  void Unregister(AudioListener& l);
  uint64_t NextVoiceId() { return ++lastVoiceId_; }
  // A registered source that starts playing joins the mix.
  void AddLive(AudioSource& s);
  // The system of the current world, made on first use; null without a world.
  static AudioSystem* Current();

 private:
  AudioListener* ActiveListener() const;
  // Where this frame is heard from, worked out once for every source.
  struct Ears {
    Vector3 position;
    Quaternion toLocal = Quaternion::identity();  // world directions into the listener's frame
    Vector3 velocity;
  };
  void MixSource(AudioSource& s, float seconds, const Ears& ears, bool recheckFilters);
  // The rest of a source's mix once its gain is known and it is not a loop nobody hears: pose, doppler,
  // filters, its voice and its one-shots.
  void MixVoices(AudioSource& s, float seconds, const Ears& ears, float gain, float blend, bool held, bool oneShots);
  // What every voice of one source shares this frame.
  struct VoiceShape {
    float pitch = 1;
    float spatialBlend = 0;
    Vector3 direction;
    float lowPassCutoff = 0, lowPassQ = 1;
    float highPassCutoff = 0, highPassQ = 1;
  };
  // The next voice slot, its clip and shape set; the caller fills id, start, gain, loop and pause.
  AudioVoice& NextVoice(const VoiceShape& shape, const std::shared_ptr<AudioClip>& clip, const AudioClip* raw);
  // The next voice slot as it stands, made when the list runs out.
  AudioVoice& NextSlot() {
    if (voiceCount_ == voiceSlots_) {
      voices_.emplace_back();
      ++voiceSlots_;
    }
    return voices_[voiceCount_++];
  }
  // What the last heard source's point gave this mix. A car's sources hang under one holder and most sit at one
  // local point, so the next one there takes the same world point, distance and direction, and, with the same
  // settings, the same roll-off and doppler shift. Kept for one mix only: nothing moves while it runs.
  struct HeardPoint {
    const Transform* parent = nullptr;  // null: nothing kept
    Vector3 local;
    Vector3 position, away, direction;
    float distance = 0;
    bool hasRolloff = false;  // rolloff is DistanceGain(distance) of a source with these settings
    float spatialBlend = 0, minDistance = 0, maxDistance = 0;
    int rolloffMode = 0;
    float rolloff = 1;
    bool hasShift = false;  // shift is the doppler factor for this source velocity and doppler level
    Vector3 velocity;
    float doppler = 0, shift = 1;
  };
  HeardPoint heard_;

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  // The registered sources that play, hold one-shots or stopped since the last mix, in the order they were
  // registered (the order their voices are summed in). The sources join it when they start; the mix drops
  // the ones it finds stopped, so a silent source costs the mix nothing.
  std::vector<AudioSource*> live_;
  uint64_t lastRegistration_ = 0;
  std::vector<AudioListener*> listeners_;
  // Reused from frame to frame: a voice slot that plays the same clip as last frame keeps its clip handle
  // without touching its counts.
  std::vector<AudioVoice> voices_;
  size_t voiceCount_ = 0;
  size_t voiceSlots_ = 0;  // voices_.size() while a mix runs, so a slot is found without dividing its span
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  uint64_t lastVoiceId_ = 0;
  bool hasListenerPosition_ = false;
  Vector3 lastListenerPosition_;
  // The world's structure count at the last mix: while it stands, no source's filters can have come or gone
  // and no source has a new parent.
  uint64_t structureAt_ = ~uint64_t{0};
};

}  // namespace engine
