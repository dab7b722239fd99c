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

class VEKO_Audio : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Audio, VEKO_Component)
  using Clip = std::shared_ptr<engine::AudioClip>;

  // A sound's source as last found through its handle, kept while nothing at or below the car changed (any
  // source of ours that goes changes that), so a frame reads no handle records; and the volume last written
  // to it (and the pitch), so an unchanged one is not written again. Not data.
  struct HeldSource {
    engine::AudioSource* source = nullptr;
    uint64_t at = 0;
    const VEKO_Audio* by = nullptr;
    bool wroteVolume = false, wrotePitch = false;
    float volume = 0, pitch = 0;
  };

  // One engine layer: an on-throttle and an off-throttle loop over one rpm band. What a frame reads comes
  // first, on as few cache lines as it takes.
  struct alignas(64) EngineSound {
    engine::Ref<engine::AudioSource> audioSourceOn;
    engine::Ref<engine::AudioSource> audioSourceOff;
    float minPitch = 0.1f;
    float maxPitch = 1;
    float minRPM = 600;   ///< rpm
    float maxRPM = 8000;  ///< rpm
    float minVolume = 0;
    float maxVolume = 1;
    // Both sources as last found through the handles, on the terms of HeldSource. Not data.
    engine::AudioSource* heldOn = nullptr;
    engine::AudioSource* heldOff = nullptr;
    uint64_t heldAt = 0;
    const VEKO_Audio* heldBy = nullptr;
    Clip audioClipOn;
    Clip audioClipOff;
    engine::Vector3 localPosition{0, 0, 1.5f};
    float minDistance = 10;
    float maxDistance = 200;
    CD_PLAIN_FIELDS(audioClipOn, audioClipOff, localPosition, minPitch, maxPitch, minRPM, maxRPM, minDistance,
                    maxDistance, minVolume, maxVolume)
  };
  // A sound with one clip.
  struct Sound {
    engine::Ref<engine::AudioSource> audioSource;
    Clip audioClips;
    engine::Vector3 localPosition;
    float minDistance = 10;
    float maxDistance = 100;
    float maxVolume = 1;
    HeldSource held;
    CD_PLAIN_FIELDS(audioClips, localPosition, minDistance, maxDistance, maxVolume)
  };
  // A sound that picks one clip of a list at random each time.
  struct SoundList {
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<Clip> audioClips;
    engine::Vector3 localPosition;
    float minDistance = 10;
    float maxDistance = 100;
    float maxVolume = 1;
    HeldSource held;
    CD_PLAIN_FIELDS(audioClips, localPosition, minDistance, maxDistance, maxVolume)
  };
  struct ReverseSound {
    engine::Ref<engine::AudioSource> audioSource;
    Clip audioClips;
    engine::Vector3 localPosition;
    float minDistance = 10;
    float maxDistance = 100;
    float minPitch = 0.8f;
    float maxPitch = 1;
    float maxVolume = 1;
    HeldSource held;
    CD_PLAIN_FIELDS(audioClips, localPosition, minDistance, maxDistance, minPitch, maxPitch, maxVolume)
  };

  std::shared_ptr<engine::AudioMixerGroup> audioMixer;
  std::vector<EngineSound> engineSounds = std::vector<EngineSound>(4);
  Sound engineStart{{}, {}, {0, 0, 1.5f}, 10, 100, 1};
  SoundList gearboxSound{{}, {}, {0, 0, 0}, 1, 10, 1};
  int lastGear = 0;
  SoundList crashSound;
  ReverseSound reverseSound;
  Sound windSound{{}, {}, {}, 10, 100, 0.1f};
  Sound brakeSound{{}, {}, {}, 10, 100, 0.25f};
  Sound nosSound;
  Sound turboSound{{}, {}, {0, 0, 1.5f}, 10, 100, 1};
  SoundList exhaustFlameSound{{}, {}, {0, -0.5f, -2}, 10, 100, 1};
  SoundList blowSound{{}, {}, {0, 0, -1.5f}, 1, 20, 0.2f};
  Sound wheelDeflateSound{{}, {}, {0, 0, 1}, 10, 20, 1};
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
    if (held.source && held.at == sceneObject().subtreeChangeCount() && held.by == this &&
        ref.address() == held.source)
      return held.source;
    return Resolve(ref, held);
  }
  engine::AudioSource* Resolve(const engine::Ref<engine::AudioSource>& ref, HeldSource& held);
  // A layer's two sources, through the layer's held pair while it stands.
  [[gnu::always_inline]] bool HeldLayer(const EngineSound& layer) const {
    return layer.heldOn && layer.heldAt == sceneObject().subtreeChangeCount() && layer.heldBy == this &&
           layer.audioSourceOn.address() == layer.heldOn && layer.audioSourceOff.address() == layer.heldOff;
  }
  // Our sources take their volume and pitch from us alone: what holds is not written again, so the line the
  // mix reads is not touched here.
  [[gnu::always_inline]] static void SetVolume(engine::AudioSource& s, HeldSource& held, float volume) {
    if (held.wroteVolume && std::bit_cast<uint32_t>(held.volume) == std::bit_cast<uint32_t>(volume)) return;
    WriteVolume(s, held, volume);
  }
  static void WriteVolume(engine::AudioSource& s, HeldSource& held, float volume);
  static void SetVolumeAndPitch(engine::AudioSource& s, HeldSource& held, float volume, float pitch);
  void EngineGroup();
  void GearGroup();
  void WheelGroup();
  void ExhaustGroup();
  void Wind();
};
