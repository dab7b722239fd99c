/*
 * Turns the car's state into sound: each frame Update reads the hub and its parts and sets the
 * volume, pitch and playback of the sources. Looping sources are made when first needed, mostly
 * silent, and are then driven by volume. Short sounds such as shifts and crashes take turns on a
 * small pool of reusable sources. Looked-up sources are held between frames and looked up again
 * once the car's subtree changes, because a held pointer may then be stale. Disabling the
 * component switches the collected source objects off, and enabling it restores their earlier
 * states.
 */
#include "vehicle/Audio/VEKO_Audio.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Audio/VEKO_AudioSource.h"
#include "vehicle/Others/VEKO_Exhaust.h"
#include "vehicle/Others/VEKO_Exhausts.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Audio)

namespace {

// NaN fails both tests and passes through, so callers check for a zero divisor before dividing.
float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

std::string ClipName(const VEKO_Audio::Clip& clip) { return clip ? clip->name() : std::string("AudioSource"); }

}  // namespace

namespace {
// In line in the frame's loop over the layers.
[[gnu::always_inline]] inline float LayerVolumeOf(const VEKO_Audio::EngineSound& layer, float rpm) {
  // The volume rises across the band and fades out over one more band width above it. With minRPM
  // 1000, maxRPM 3000 and volumes 0 to 1, 2000 rpm gives 0.5, 3000 gives 1, 4000 gives 0.5 and
  // 5000 gives 0.
  float band = layer.maxRPM - layer.minRPM;
  if (band == 0) {
    // A band of zero width would divide by zero: the layer steps to full volume at its rpm and is silent above.
    if (rpm > layer.maxRPM) return 0;
    return rpm >= layer.minRPM ? layer.maxVolume : layer.minVolume;
  }
  // Below minRPM the share clamps to 0, so the layer stays at minVolume instead of going silent.
  float v = layer.minVolume + (layer.maxVolume - layer.minVolume) * Clamp01((rpm - layer.minRPM) / band);
  if (rpm < layer.maxRPM) return v;
  return v * (1 - Clamp01((rpm - layer.maxRPM) / band));
}
}  // namespace

float VEKO_Audio::LayerVolume(const EngineSound& layer, float rpm) { return LayerVolumeOf(layer, rpm); }

// For sources that stay: the final false keeps the object after its clip ends, so the group
// methods can play it again later.
engine::AudioSource* VEKO_Audio::MakeSource(const Clip& clip, engine::Vector3 localPosition, float minDistance,
                                            float maxDistance, float volume, bool loop, bool playNow) {
  engine::AudioSource* source = VEKO_AudioSource::NewAudioSource(audioMixer, sceneObject(), ClipName(clip), minDistance,
                                                                 maxDistance, volume, clip, loop, playNow, false);
  source->transform().SetLocalPosition(localPosition);
  return source;
}

// The position is set on every use because a pooled source still sits where its previous sound was
// played.
engine::AudioSource* VEKO_Audio::MakeOneShot(const Clip& clip, engine::Vector3 localPosition, float minDistance,
                                             float maxDistance, float volume) {
  engine::AudioSource* source = OneShotSource(clip, minDistance, maxDistance, volume);
  if (source) source->transform().SetLocalPosition(localPosition);
  return source;
}

// Returns a source that is already playing, or null without a clip. The caller must place it,
// since a reused source keeps its old position.
engine::AudioSource* VEKO_Audio::OneShotSource(const Clip& clip, float minDistance, float maxDistance, float volume) {
  if (!clip) return nullptr;
  // A new object under the car would make every list kept on the car (exhausts, axles, particles) be
  // collected again, twice a sound: a source the mix has let go of plays the next one instead.
  for (const engine::Ref<engine::AudioSource>& ref : oneShotSources_) {
    engine::AudioSource* s = ref.get();
    // A source is free only when it is active, has nothing playing or queued, and its last mixed
    // gain has reached zero. Taking it before that would change the clip and volume of a sound
    // still being heard.
    if (!s || !s->isActiveAndEnabled() || s->isPlaying() || s->oneShotCount() != 0 || s->lastGain() != 0) continue;
    // Everything that depends on the sound is set again, including the spatial blend, which
    // follows from the two distances.
    s->outputAudioMixerGroup = audioMixer;
    s->minDistance = minDistance;
    s->maxDistance = maxDistance;
    s->volume = volume;
    s->clip = clip;
    s->spatialBlend = VEKO_AudioSource::SpatialBlendFor(minDistance, maxDistance);
    s->Play();
    return s;
  }
  // Beyond a few sounds at once each one gets an object of its own that goes when it ends.
  const bool keep = oneShotSources_.size() < kOneShotSources;
  engine::AudioSource* s = VEKO_AudioSource::NewAudioSource(audioMixer, sceneObject(), ClipName(clip), minDistance,
                                                            maxDistance, volume, clip, false, true, !keep);
  if (s && keep) {
    s->playOnAwake = false;  // kept idle between sounds: switching the car on again must not replay one
    oneShotSources_.emplace_back(s);
  }
  return s;
}

// The list must not be empty, which callers check first. The result refers into that list, so it
// is valid only while the list is unchanged.
const VEKO_Audio::Clip& VEKO_Audio::PickClip(const std::vector<Clip>& clips) {
  return clips[static_cast<size_t>(world().random().Range(0, static_cast<int>(clips.size())))];
}

// Looks the handle up afresh and renews what is remembered about it. When the source differs from
// the last one, the record of written volume and pitch is dropped, so the next values reach the
// new source. The ours flag is set last because DropHeld clears it.
engine::AudioSource* VEKO_Audio::Resolve(const engine::Ref<engine::AudioSource>& ref, HeldSource& held) {
  const uint64_t at = sceneObject().subtreeChangeCount();
  engine::AudioSource* s = ref.get();
  if (s != held.source) held.wroteVolume = held.wrotePitch = false;
  held.source = s;
  HoldUnder(at);
  // Only a source of ours going is sure to show in our count: another one is looked up every frame.
  held.ours = s && s->transform().IsChildOf(transform());
  return s;
}

// Forgets held lookups and notes the subtree count that new ones will be valid for. Layers lose
// their raw pointers, while the single sounds lose only the ours flag. Their source and written
// values stay, and Resolve keeps those if it finds the same source again. A new single sound must
// be added to this list, or its stale pointer could outlive a change.
void VEKO_Audio::DropHeld(uint64_t at) {
  heldAt_ = at;
  for (EngineSound& layer : engineSounds) layer.held.on = layer.held.off = nullptr;
  for (HeldSource* h : {&engineStart.held, &gearboxSound.held, &crashSound.held, &reverseSound.held, &windSound.held,
                        &brakeSound.held, &nosSound.held, &turboSound.held, &exhaustFlameSound.held, &blowSound.held,
                        &wheelDeflateSound.held, &wheelInflateSound.held, &wheelFlatSound.held})
    h->ours = false;
}

namespace {
// Compares bits, so a NaN equals itself and is not written again every frame, as it would be with
// ==.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

// The value counts as written only if the record belongs to this source; otherwise a later
// comparison would be made against another source's volume.
void VEKO_Audio::WriteVolume(engine::AudioSource& s, HeldSource& held, float volume) {
  s.volume = volume;
  held.volume = volume;
  held.wroteVolume = held.source == &s;
}

// Pitch is written only when its bits differ from the last value written to this source.
void VEKO_Audio::SetVolumeAndPitch(engine::AudioSource& s, HeldSource& held, float volume, float pitch) {
  SetVolume(s, held, volume);
  if (held.wrotePitch && Same(held.pitch, pitch)) return;
  s.pitch = pitch;
  held.pitch = pitch;
  held.wrotePitch = held.source == &s;
}

void VEKO_Audio::Update() {
  // Every group works from the car hub: without one there is nothing to sound.
  VEKO_CarController* car = CarController();
  if (!car) return;
  EngineGroup(*car);
  GearGroup(*car);
  WheelGroup(*car);
  ExhaustGroup(*car);
  Wind(*car);
}

// Plays the starter, mixes the engine layers, then drives the turbo and blow-off sounds. Without
// an engine part the sources are left as they are.
void VEKO_Audio::EngineGroup(VEKO_CarController& car) {
  VEKO_Engine* engine = car.Engine();
  if (!engine) return;

  if (engineStart.audioClips) {
    engine::AudioSource* s = Held(engineStart.audioSource, engineStart.held);
    if (!s) {
      engineStart.audioSource.Reset(MakeSource(engineStart.audioClips, engineStart.localPosition,
                                               engineStart.minDistance, engineStart.maxDistance, engineStart.maxVolume,
                                               false, false));
      // Looked up again so that a source made in this frame can also start in it.
      s = Held(engineStart.audioSource, engineStart.held);
    }
    // The clip does not loop, so it is started again if the engine is still starting when it ends.
    if (s && engine->engineStarting && !s->isPlaying()) s->Play();
  }

  float rpm = car.engineRPM;
  // Drives the pitch of all layers, while their volume follows the rpm itself. At 3500 of 7000 rpm
  // the share is 0.5; an engine without a maximum gets 0.
  float rpmShare = car.maxEngineRPM > 0 ? Clamp01(rpm / car.maxEngineRPM) : 0;
  const float fuel = Clamp01(car.fuelInput_V);
  // Eight loops a car every frame: each handle is resolved once, a source is made only while it is missing.
  for (EngineSound& layer : engineSounds) {
    engine::AudioSource* on = layer.held.on;
    engine::AudioSource* off = layer.held.off;
    // The sources are looked up, and made if missing, only when the held pair no longer stands.
    if (!HeldLayer(layer)) {
      on = layer.audioSourceOn.get();
      if (!on && layer.audioClipOn) {
        layer.audioSourceOn.Reset(
            MakeSource(layer.audioClipOn, layer.localPosition, layer.minDistance, layer.maxDistance, 0, true, false));
        on = layer.audioSourceOn.get();
      }
      off = layer.audioSourceOff.get();
      if (!off && layer.audioClipOff) {
        layer.audioSourceOff.Reset(
            MakeSource(layer.audioClipOff, layer.localPosition, layer.minDistance, layer.maxDistance, 0, true, false));
        off = layer.audioSourceOff.get();
      }
      // Held only while both are ours: a source elsewhere can go without our count showing it.
      const bool ours = on && off && on->transform().IsChildOf(transform()) && off->transform().IsChildOf(transform());
      HoldUnder(sceneObject().subtreeChangeCount());
      layer.held.on = ours ? on : nullptr;
      layer.held.off = ours ? off : nullptr;
    }
    // Layer sources are made stopped, so this starts them, and it restarts them if something
    // stopped them.
    if (on && !on->isPlaying()) on->Play();
    if (off && !off->isPlaying()) off->Play();

    // The mix needs both sources. A layer with one clip leaves its source at the volume it already
    // has, which is 0 when made here.
    if (!on || !off) continue;
    // With minPitch 0.5 and maxPitch 1.5, half of the maximum rpm gives a pitch of 1.
    const float pitch = layer.minPitch + (layer.maxPitch - layer.minPitch) * rpmShare;
    const float volume = LayerVolumeOf(layer, rpm);
    on->pitch = pitch;
    off->pitch = pitch;
    // Throttle crossfades the pair while their sum stays at the layer's volume: at volume 0.8 and
    // fuel 0.25, the on source gets 0.2 and the off source 0.6.
    on->volume = volume * fuel;
    off->volume = volume * (1 - fuel);
  }

  // The loop runs all the time and boost sets only its volume. It is made at volume 0 and gets its
  // first real value in the next frame.
  if (turboSound.audioClips) {
    if (engine::AudioSource* s = Held(turboSound.audioSource, turboSound.held))
      SetVolume(*s, turboSound.held,
                turboSound.maxVolume *
                    (engine->maxTurboChargePsi > 0 ? Clamp01(engine->turboChargePsi / engine->maxTurboChargePsi) : 0));
    else
      turboSound.audioSource.Reset(MakeSource(turboSound.audioClips, turboSound.localPosition, turboSound.minDistance,
                                              turboSound.maxDistance, 0, true, true));
  }

  if (!blowSound.audioClips.empty()) {
    engine::AudioSource* s = Held(blowSound.audioSource, blowSound.held);
    if (!s) {
      // The first clip only fills the new source; a random one replaces it at each blow-off.
      blowSound.audioSource.Reset(MakeSource(blowSound.audioClips[0], blowSound.localPosition, blowSound.minDistance,
                                             blowSound.maxDistance, blowSound.maxVolume, false, false));
      return;
    }
    // Waiting for the source to stop keeps a blow-off flag that lasts several frames from cutting
    // the clip short and starting another.
    if (engine->turboBlowOut && !s->isPlaying()) {
      s->clip = PickClip(blowSound.audioClips);
      s->Play();
    }
  }
}

void VEKO_Audio::GearGroup(VEKO_CarController& car) {
  if (!car.Gearbox()) return;
  // The gear is followed only while there is a shift sound; the sound's line is read only on a shift.
  if (lastGear != car.currentGear && !gearboxSound.audioClips.empty()) {
    // The clip is picked at random per shift, and the handle then refers to whichever source plays
    // it, pooled or temporary.
    gearboxSound.audioSource.Reset(MakeOneShot(PickClip(gearboxSound.audioClips), gearboxSound.localPosition,
                                               gearboxSound.minDistance, gearboxSound.maxDistance,
                                               gearboxSound.maxVolume));
    lastGear = car.currentGear;
  }
  if (reverseSound.audioClips) {
    // Speed is negative in reverse: -20 km/h gives 0.5, -40 and faster gives 1, and any forward
    // speed clamps to 0, which mutes the loop.
    float t = Clamp01(car.speed / -40.0f);
    if (engine::AudioSource* s = Held(reverseSound.audioSource, reverseSound.held)) {
      SetVolumeAndPitch(*s, reverseSound.held, reverseSound.maxVolume * t,
                        reverseSound.minPitch + (reverseSound.maxPitch - reverseSound.minPitch) * t);
    } else {
      reverseSound.audioSource.Reset(MakeSource(reverseSound.audioClips, reverseSound.localPosition,
                                                reverseSound.minDistance, reverseSound.maxDistance, 0, true, true));
    }
  }
}

// Handles the brake and flat-tyre loops. Brake sound is judged by the front axle alone, flat tyres
// by all wheels.
void VEKO_Audio::WheelGroup(VEKO_CarController& car) {
  const auto& wheels = car.AllWheelColliders();
  if (wheels.empty()) return;

  // A clip of zero length has nothing to loop, so no source is made for it.
  if (brakeSound.audioClips && brakeSound.audioClips->length() > 0) {
    engine::AudioSource* s = Held(brakeSound.audioSource, brakeSound.held);
    if (!s) {
      brakeSound.audioSource.Reset(MakeSource(brakeSound.audioClips, brakeSound.localPosition, brakeSound.minDistance,
                                              brakeSound.maxDistance, 0, true, true));
      s = Held(brakeSound.audioSource, brakeSound.held);
    }
    VEKO_Axle* front = car.FrontAxle();
    VEKO_WheelCollider* left = front ? front->leftWheelCollider.get() : nullptr;
    VEKO_WheelCollider* right = front ? front->rightWheelCollider.get() : nullptr;
    engine::WheelCollider* lw = left ? left->WheelCollider() : nullptr;
    engine::WheelCollider* rw = right ? right->WheelCollider() : nullptr;
    // Any missing link from axle to wheel leaves a null here, and the volume then keeps its last
    // value.
    if (lw && rw) {
      // Mean front brake torque as a share of the axle's maximum: 1500 on each wheel with a
      // maximum of 3000 gives 0.5.
      float b =
          front->maxBrakeTorque > 0 ? Clamp01((lw->brakeTorque + rw->brakeTorque) / (2 * front->maxBrakeTorque)) : 0;
      // Fades the sound out as the wheels stop, reaching full share at a mean of 50 rpm. At 25 rpm
      // and half brake torque the volume is 0.5 * 0.5, a quarter of maxVolume.
      float r = Clamp01(((lw->rpm() + rw->rpm()) * 0.5f) / 50.0f);
      if (s) SetVolume(*s, brakeSound.held, brakeSound.maxVolume * Clamp01(b * r));
    }
  }

  if (wheelFlatSound.audioClips) {
    // Empty wheel handles are skipped, and one deflated wheel is enough.
    bool anyFlat = std::any_of(wheels.begin(), wheels.end(), [](const engine::Ref<VEKO_WheelCollider>& w) {
      const VEKO_WheelCollider* wheel = w.get();
      return wheel && wheel->deflated;
    });
    engine::AudioSource* s = wheelFlatSound.audioSource.get();
    if (anyFlat) {
      if (!s) {
        wheelFlatSound.audioSource.Reset(
            MakeSource(wheelFlatSound.audioClips, wheelFlatSound.localPosition, 1, 15, 0, true, false));
      } else {
        // Volume follows the driven wheels' rpm value, so 500 gives 0.5 and 1000 or more gives 1
        // in either direction; off the ground it is 0.
        s->volume = std::min(std::fabs(car.tractionWheelRPM2EngineRPM * 0.001f), 1.0f) * (car.IsGrounded() ? 1 : 0);
        if (!s->isPlaying()) s->Play();
      }
    } else if (s && s->isPlaying()) {
      s->Stop();
    }
  }
}

// Sounds the nitrous loop and the exhaust pops. Nitrous is switched by volume, while the pops are
// started and stopped.
void VEKO_Audio::ExhaustGroup(VEKO_CarController& car) {
  VEKO_OtherAddons* addons = car.OtherAddonsManager();
  if (!addons) return;

  if (VEKO_Nos* nos = addons->Nos(); nos && nosSound.audioClips) {
    if (engine::AudioSource* s = Held(nosSound.audioSource, nosSound.held))
      SetVolume(*s, nosSound.held, nos->nosInUse ? nosSound.maxVolume : 0);
    else
      nosSound.audioSource.Reset(MakeSource(nosSound.audioClips, nosSound.localPosition, nosSound.minDistance,
                                            nosSound.maxDistance, 0, true, true));
  }

  VEKO_Exhausts* exhausts = addons->Exhausts();
  if (!exhausts || exhaustFlameSound.audioClips.empty()) return;
  const auto& list = exhausts->Exhaust();
  // Only the first exhaust is watched, so several pipes still share one pop sound.
  VEKO_Exhaust* first = list.empty() ? nullptr : list[0].get();
  if (!first) return;
  engine::AudioSource* s = Held(exhaustFlameSound.audioSource, exhaustFlameSound.held);
  if (!s) {
    exhaustFlameSound.audioSource.Reset(MakeSource(PickClip(exhaustFlameSound.audioClips),
                                                   exhaustFlameSound.localPosition, exhaustFlameSound.minDistance,
                                                   exhaustFlameSound.maxDistance, 0, true, true));
    // The new source is already looping at volume 0; popping is first looked at in the next frame.
    return;
  }
  // Clip and volume are set only at the start of a pop, so one clip loops until popping ends and
  // the next pop may sound different.
  if (!s->isPlaying() && first->popping) {
    s->clip = PickClip(exhaustFlameSound.audioClips);
    s->volume = exhaustFlameSound.maxVolume;
    s->Play();
  }
  if (s->isPlaying() && !first->popping) s->Stop();
}

// Loudness grows with speed in either direction and tops out at a fifth of maxVolume: 100 km/h
// gives 0.5 * 0.2, a tenth of it.
void VEKO_Audio::Wind(VEKO_CarController& car) {
  if (!windSound.audioClips) return;
  if (engine::AudioSource* s = Held(windSound.audioSource, windSound.held))
    SetVolume(*s, windSound.held, std::min(std::fabs(car.speed) / 200.0f, 1.0f) * windSound.maxVolume * 0.2f);
  else
    windSound.audioSource.Reset(MakeSource(windSound.audioClips, windSound.localPosition, windSound.minDistance,
                                           windSound.maxDistance, 0, true, true));
}

void VEKO_Audio::OnCollision(const engine::Collision& collision) {
  // Without a contact there is no point to place the sound at, so such a collision stays silent.
  if (crashSound.audioClips.empty() || collision.contacts.empty()) return;
  const Clip& clip = PickClip(crashSound.audioClips);
  // An impulse of 10000 gives half of maxVolume; from 20000 upwards it is full.
  float volume = std::min(collision.impulse.magnitude() / 20000.0f, 1.0f) * crashSound.maxVolume;
  engine::AudioSource* source = OneShotSource(clip, crashSound.minDistance, crashSound.maxDistance, volume);
  // Placed in world space at the first contact, so the crash is heard from where the car was hit.
  if (source) source->transform().SetPosition(collision.contacts[0].point);
  crashSound.audioSource.Reset(source);
}

// The clip plays once at full volume, with distances of 5 and 50 instead of configurable ones.
void VEKO_Audio::DeflateWheel() {
  if (!wheelDeflateSound.audioClips) return;
  wheelDeflateSound.audioSource.Reset(
      MakeOneShot(wheelDeflateSound.audioClips, wheelDeflateSound.localPosition, 5, 50, 1));
}

void VEKO_Audio::InflateWheel() {
  if (!wheelInflateSound.audioClips) return;
  wheelInflateSound.audioSource.Reset(
      MakeOneShot(wheelInflateSound.audioClips, wheelInflateSound.localPosition, 5, 50, 1));
}

// The list must be emptied along with the sources, or EngineGroup would make them again in the
// next frame.
void VEKO_Audio::DisableEngineSounds() {
  for (EngineSound& layer : engineSounds) {
    if (engine::AudioSource* s = layer.audioSourceOn.get()) world().Destroy(&s->sceneObject());
    if (engine::AudioSource* s = layer.audioSourceOff.get()) world().Destroy(&s->sceneObject());
  }
  engineSounds.clear();
}

void VEKO_Audio::StartComponent() {
  VEKO_Component::StartComponent();
  // The delay lets the first frames make their sources, so that the collected list includes them.
  Invoke("GetAllAudioSources", 0.1f, [this] { GetAllAudioSources(); });
}

void VEKO_Audio::GetAllAudioSources() {
  allAudioSources.clear();
  // Passing true includes inactive objects, so sources that are switched off are listed as well.
  for (engine::AudioSource* s : sceneObject().GetComponentsInChildren<engine::AudioSource>(true))
    allAudioSources.emplace_back(s);
}

// Remembers which source objects were active before switching them off. Both lists share their
// indexes, and a source that is gone keeps its place with false.
void VEKO_Audio::ReloadOnDisable() {
  VEKO_Component::ReloadOnDisable();
  audioSourceStates.clear();
  if (allAudioSources.empty()) return;
  audioSourceStates.assign(allAudioSources.size(), false);
  for (size_t i = 0; i < allAudioSources.size(); ++i) {
    if (engine::AudioSource* s = allAudioSources[i].get()) {
      audioSourceStates[i] = s->sceneObject().activeSelf();
      s->sceneObject().SetActive(false);
    }
  }
}

void VEKO_Audio::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  // The sizes differ when nothing has been saved yet, as on the first enable, or when the source
  // list has changed length since. States could then land on the wrong sources, so nothing is
  // restored.
  if (allAudioSources.empty() || audioSourceStates.size() != allAudioSources.size()) return;
  for (size_t i = 0; i < allAudioSources.size(); ++i)
    if (engine::AudioSource* s = allAudioSources[i].get()) s->sceneObject().SetActive(audioSourceStates[i]);
}
