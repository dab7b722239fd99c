#pragma once
// The car's sound part: the layered engine sound, turbo, gear, reverse, brake, flat tyre, nitrous, exhaust pops,
// wind, and the one-shot crash and tyre sounds, all made lazily from the car's state each frame.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/math/Vector.h"
#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class AudioSource;
class Collision;
}  // namespace engine
class VEKO_CarController;

class VEKO_Audio : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Audio, VEKO_Component)
  using Clip = std::shared_ptr<engine::AudioClip>;

  // A sound's source as last found through its handle, and the volume (and pitch) last written to it, so an
  // unchanged one is not written again. The find holds for one of our own sources while nothing at or below
  // the car changed (any source of ours that goes changes that); a copy starts empty. Not data.
  struct HeldSource {
    engine::AudioSource* source = nullptr;
    float volume = 0, pitch = 0;
    bool wroteVolume = false, wrotePitch = false;
    bool ours = false;  // below the car, so held while the car's hierarchy stands
    HeldSource() = default;
    HeldSource(const HeldSource&) {}
    HeldSource& operator=(const HeldSource&) {
      source = nullptr;
      wroteVolume = wrotePitch = ours = false;
      return *this;
    }
  };
  // An engine layer's two sources as last found, on the same terms. Not data.
  struct HeldPair {
    engine::AudioSource* on = nullptr;
    engine::AudioSource* off = nullptr;
    HeldPair() = default;
    HeldPair(const HeldPair&) {}
    HeldPair& operator=(const HeldPair&) {
      on = off = nullptr;
      return *this;
    }
  };

  // One engine layer: an on-throttle and an off-throttle loop over one rpm band. What a frame reads (the
  // band, the held pair and the handles' addresses) is the first cache line.
  struct alignas(64) EngineSound {
    float minPitch = 0.1f;
    float maxPitch = 1;
    float minRPM = 600;   ///< rpm
    float maxRPM = 8000;  ///< rpm
    float minVolume = 0;
    float maxVolume = 1;
    HeldPair held;
    engine::Ref<engine::AudioSource> audioSourceOn;
    engine::Ref<engine::AudioSource> audioSourceOff;
    Clip audioClipOn;
    Clip audioClipOff;
    engine::Vector3 localPosition{0, 0, 1.5f};
    float minDistance = 10;
    float maxDistance = 200;
    CD_PLAIN_FIELDS(audioClipOn, audioClipOff, localPosition, minPitch, maxPitch, minRPM, maxRPM, minDistance,
                    maxDistance, minVolume, maxVolume)
  };
  // A sound with one clip. The sounds below keep what a frame reads on their first cache line, up to the
  // handle's address; where the source is placed is read only when it is made.
  struct alignas(64) Sound {
    Clip audioClips;
    HeldSource held;
    float maxVolume = 1;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Vector3 localPosition;
    float minDistance = 10;
    float maxDistance = 100;
    CD_PLAIN_FIELDS(audioClips, localPosition, minDistance, maxDistance, maxVolume)
  };
  // A sound that picks one clip of a list at random each time.
  struct alignas(64) SoundList {
    std::vector<Clip> audioClips;
    HeldSource held;
    float maxVolume = 1;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Vector3 localPosition;
    float minDistance = 10;
    float maxDistance = 100;
    CD_PLAIN_FIELDS(audioClips, localPosition, minDistance, maxDistance, maxVolume)
  };
  struct alignas(64) ReverseSound {
    Clip audioClips;
    HeldSource held;
    float maxVolume = 1;
    float minPitch = 0.8f;
    float maxPitch = 1;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Vector3 localPosition;
    float minDistance = 10;
    float maxDistance = 100;
    CD_PLAIN_FIELDS(audioClips, localPosition, minDistance, maxDistance, minPitch, maxPitch, maxVolume)
  };

  std::shared_ptr<engine::AudioMixerGroup> audioMixer;
  std::vector<EngineSound> engineSounds = std::vector<EngineSound>(4);
  int lastGear = 0;

 private:
  // The car's structure count the held sources were found under: when it moves, every find is dropped.
  uint64_t heldAt_ = ~uint64_t{0};

 public:
  Sound engineStart{.maxVolume = 1, .localPosition = {0, 0, 1.5f}, .minDistance = 10, .maxDistance = 100};
  SoundList gearboxSound{.maxVolume = 1, .localPosition = {0, 0, 0}, .minDistance = 1, .maxDistance = 10};
  SoundList crashSound;
  ReverseSound reverseSound;
  Sound windSound{.maxVolume = 0.1f, .minDistance = 10, .maxDistance = 100};
  Sound brakeSound{.maxVolume = 0.25f, .minDistance = 10, .maxDistance = 100};
  Sound nosSound;
  Sound turboSound{.maxVolume = 1, .localPosition = {0, 0, 1.5f}, .minDistance = 10, .maxDistance = 100};
  SoundList exhaustFlameSound{.maxVolume = 1, .localPosition = {0, -0.5f, -2}, .minDistance = 10, .maxDistance = 100};
  SoundList blowSound{.maxVolume = 0.2f, .localPosition = {0, 0, -1.5f}, .minDistance = 1, .maxDistance = 20};
  Sound wheelDeflateSound{.maxVolume = 1, .localPosition = {0, 0, 1}, .minDistance = 10, .maxDistance = 20};
  Sound wheelInflateSound;
  Sound wheelFlatSound;
  std::vector<engine::Ref<engine::AudioSource>> allAudioSources;
  std::vector<bool> audioSourceStates;

  CD_FIELDS(audioMixer, engineSounds, engineStart, gearboxSound, crashSound, reverseSound, windSound, brakeSound,
            nosSound, turboSound, exhaustFlameSound, blowSound, wheelDeflateSound, wheelInflateSound, wheelFlatSound)

  void Reload() {}
  // Collects every source below the component once, 0.1 s after its first frame.
  void GetAllAudioSources();
  void DisableEngineSounds();
  void OnCollision(const engine::Collision& collision);
  void DeflateWheel();
  void InflateWheel();

  void ReloadOnEnable() override;
  void StartComponent() override;
  void ReloadOnDisable() override;
  void Update() override;

  // The layer's volume at `rpm` before the throttle split; a band of zero width steps at its rpm.
  static float LayerVolume(const EngineSound& layer, float rpm);

 private:
  engine::AudioSource* MakeSource(const Clip& clip, engine::Vector3 localPosition, float minDistance, float maxDistance,
                                  float volume, bool loop, bool playNow);
  // Plays `clip` once from an idle kept source, or a new one; null without a clip.
  engine::AudioSource* MakeOneShot(const Clip& clip, engine::Vector3 localPosition, float minDistance,
                                   float maxDistance, float volume);
  engine::AudioSource* OneShotSource(const Clip& clip, float minDistance, float maxDistance, float volume);
  static constexpr size_t kOneShotSources = 6;
  std::vector<engine::Ref<engine::AudioSource>> oneShotSources_;
  const Clip& PickClip(const std::vector<Clip>& clips);
  // The handle's source, through `held` while it stands and the handle still names it.
  [[gnu::always_inline]] engine::AudioSource* Held(const engine::Ref<engine::AudioSource>& ref, HeldSource& held) {
    if (held.ours && heldAt_ == sceneObject().subtreeChangeCount() && ref.address() == held.source) return held.source;
    return Resolve(ref, held);
  }
  engine::AudioSource* Resolve(const engine::Ref<engine::AudioSource>& ref, HeldSource& held);
  // A layer's two sources, through the layer's held pair while it stands.
  [[gnu::always_inline]] bool HeldLayer(const EngineSound& layer) const {
    return layer.held.on && heldAt_ == sceneObject().subtreeChangeCount() &&
           layer.audioSourceOn.address() == layer.held.on && layer.audioSourceOff.address() == layer.held.off;
  }
  // Finds are kept under one structure count: a new one drops them all.
  void HoldUnder(uint64_t at) {
    if (heldAt_ != at) DropHeld(at);
  }
  void DropHeld(uint64_t at);
  // Our sources take their volume and pitch from us alone: what holds is not written again, so the line the
  // mix reads is not touched here.
  [[gnu::always_inline]] static void SetVolume(engine::AudioSource& s, HeldSource& held, float volume) {
    if (held.wroteVolume && std::bit_cast<uint32_t>(held.volume) == std::bit_cast<uint32_t>(volume)) return;
    WriteVolume(s, held, volume);
  }
  static void WriteVolume(engine::AudioSource& s, HeldSource& held, float volume);
  static void SetVolumeAndPitch(engine::AudioSource& s, HeldSource& held, float volume, float pitch);
  void EngineGroup(VEKO_CarController& car);
  void GearGroup(VEKO_CarController& car);
  void WheelGroup(VEKO_CarController& car);
  void ExhaustGroup(VEKO_CarController& car);
  void Wind(VEKO_CarController& car);
};
