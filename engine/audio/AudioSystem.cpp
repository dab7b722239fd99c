#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/WaveFileBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kSpeedOfSound = 343.0f;  // m/s
// Speeds are capped so a teleport (one frame's huge jump) cannot flip or blow up the pitch.
constexpr float kMaxDopplerSpeed = 0.5f * kSpeedOfSound;

// `v` clamped to lo..hi, `fallback` when it is not finite. A value already in range (the usual case) is
// handed back after two compares; the rest go the long way, so every result keeps its bits.
inline float ClampFinite(float v, float lo, float hi, float fallback) {
  if (v >= lo && v <= hi) return v;
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
inline float Clamp01(float v) { return ClampFinite(v, 0.0f, 1.0f, 0.0f); }

// Moves a position in clip frames by `delta`; false once a non-looping clip has run off either end.
inline bool AdvanceFrames(double& position, double delta, int frames, bool loop) {
  position += delta;
  if (frames <= 0) return false;
  const double n = frames;
  if (loop) {
    WrapLoopPosition(position, n);
    return true;
  }
  return position >= 0 && position < n;
}

inline bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline bool SameBits(const Vector3& a, const Vector3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  if (backend_) backend_->Close();
}

AudioSystem* AudioSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetOrAddSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::UseBackend(std::string_view name, const AudioBackendOptions& options) {
  if (name != "none" && name != "openal" && name != "wave") {
    Log::Error("Audio back end \"{}\" is unknown (none, openal, wave)", name);
    return false;
  }
  if (backend_) backend_->Close();
  backend_ = std::make_unique<NullAudioBackend>();
  if (name == "openal") {
    auto al = std::make_unique<OpenAlBackend>();
    if (!al->ok()) {
      Log::Warning("Audio: no OpenAL device could be opened; sound is off");
      return false;
    }
    backend_ = std::move(al);
  } else if (name == "wave") {
    if (options.wavePath.empty() || options.sampleRate < 8000 || options.sampleRate > 192000) {
      Log::Error("Audio: the wave back end needs a file and a sample rate of 8000..192000 Hz");
      return false;
    }
    auto wave = std::make_unique<WaveFileBackend>(options.wavePath, options.sampleRate);
    if (!wave->ok()) return false;
    backend_ = std::move(wave);
  }
  return true;
}

void AudioSystem::CloseBackend() {
  backend_->Close();
  backend_ = std::make_unique<NullAudioBackend>();
}

void AudioSystem::SetListenerVolume(float v) {
  if (std::isnan(v)) {
    Log::Error("AudioListener volume NaN refused");
    return;
  }
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::Register(AudioSource& s) {
  if (s.registeredAt_ == 0) s.registeredAt_ = ++lastRegistration_;
  s.transformOf_ = &s.transform();
  s.parentOf_ = s.transformOf_->parent();
}
void AudioSystem::Unregister(AudioSource& s) {
  s.registeredAt_ = 0;
  if (s.live_) {
    s.live_ = false;
    std::erase(live_, &s);
  }
}

void AudioSystem::AddLive(AudioSource& s) {
  // Its filters may have changed while it was out of the mix.
  s.SetMark(AudioSource::kCheckFilters, true);
  if (s.live_ || s.registeredAt_ == 0) return;
  s.live_ = true;
  // Mostly the newest registration: the search is a step back from the end.
  auto at = std::upper_bound(live_.begin(), live_.end(), s.registeredAt_,
                             [](uint64_t stamp, const AudioSource* o) { return stamp < o->registeredAt_; });
  live_.insert(at, &s);
}
void AudioSystem::Register(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}
void AudioSystem::Unregister(AudioListener& l) { std::erase(listeners_, &l); }

AudioListener* AudioSystem::ActiveListener() const {
  for (AudioListener* l : listeners_)
    if (Alive(l) && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::Render() { Mix(world_.time().unscaledDeltaTime); }

void AudioSystem::Mix(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  Ears ears;
  if (AudioListener* l = ActiveListener()) {
    ears.position = l->transform().position();
    ears.toLocal = Quaternion::Inverse(l->transform().rotation());
  }
  if (hasListenerPosition_ && seconds > 0) ears.velocity = (ears.position - lastListenerPosition_) / seconds;
  lastListenerPosition_ = ears.position;
  hasListenerPosition_ = true;

  voiceCount_ = 0;
  voiceSlots_ = voices_.size();
  heard_.parent = nullptr;
  // Filters come and go with components; while nothing anywhere changed, the sources keep theirs.
  const uint64_t structure = SceneObject::structureChangeCount();
  const bool recheck = structure != structureAt_;
  structureAt_ = structure;
  // Nothing a source does in its mix changes the list, so it is compacted as it is walked. A source's
  // switches (destroyed, switched off) are mirrored on its mix line, so only that line is read.
  size_t kept = 0;
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    // The sources lie all over the heap: ask for the next ones early.
    if (i + 2 < n) __builtin_prefetch(&live_[i + 2]->clip);
    AudioSource* s = live_[i];
    if (s->marks_ & AudioSource::kGone) {
      s->live_ = false;
      continue;
    }
    // A source that stopped is measured again from its first mix after it starts, and reports no gain.
    if (!s->playing_ && !(s->marks_ & AudioSource::kOneShots)) {
      s->hasLastPosition_ = false;
      if (s->lastGain_ != 0 && !s->off_) s->lastGain_ = 0;
      if (s->lastGain_ == 0) {
        s->live_ = false;
        continue;
      }
      live_[kept++] = s;
      continue;
    }
    live_[kept++] = s;
    if (!s->off_) MixSource(*s, seconds, ears, recheck);
    else
      s->SetMark(AudioSource::kCheckFilters, true);
  }
  live_.resize(kept);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(voiceCount_), voices_.end());
  backend_->Submit(voices_, seconds);
}

inline AudioVoice& AudioSystem::NextVoice(const VoiceShape& shape, const std::shared_ptr<AudioClip>& clip,
                                          const AudioClip* raw) {
  AudioVoice& v = NextSlot();
  // A slot that plays the same clip as last frame keeps its handle and touches no counts.
  if (v.clip.get() != raw) v.clip = clip;
  v.pitch = shape.pitch;
  v.spatialBlend = shape.spatialBlend;
  v.direction = shape.direction;
  v.lowPassCutoff = shape.lowPassCutoff;
  v.lowPassQ = shape.lowPassQ;
  v.highPassCutoff = shape.highPassCutoff;
  v.highPassQ = shape.highPassQ;
  v.loop = false;
  return v;
}

// In line in the mix's loop, as is the rest of a source's mix: no source pays a call of its own.
[[gnu::always_inline]] inline void AudioSystem::MixSource(AudioSource& s, float seconds, const Ears& ears,
                                                          bool recheckFilters) {
  // The mix passes only sources that play or hold one-shots. A clip swapped while playing ends the old
  // sound, as if stopped.
  const bool oneShots = s.marks_ & AudioSource::kOneShots;
  if (s.playing_ && s.clip.get() != s.playingRaw_) {
    s.playing_ = false;
    s.paused_ = false;
    s.position_ = 0;
    if (!oneShots) {
      s.hasLastPosition_ = false;
      s.lastGain_ = 0;
      return;
    }
  }

  // The fields past the mix line are read only when they can matter: a zero gain stays the same zero
  // through the factors in 0..1.
  const bool held = listenerPaused_ && !s.ignoreListenerPause;
  const float blend = Clamp01(s.spatialBlend);
  float gain = s.mute ? 0.0f : Clamp01(s.volume);
  if (gain != 0) {
    if (s.outputAudioMixerGroup) gain *= s.outputAudioMixerGroup->effectiveVolume();
    if (!s.ignoreListenerVolume) gain *= listenerVolume_;
  }
  if (held) gain = 0;

  if (recheckFilters || (s.marks_ & AudioSource::kCheckFilters)) {
    s.parentOf_ = s.transformOf_->parent();
    if (s.filtersAt_ != s.sceneObject().subtreeChangeCount()) {
      s.filtersAt_ = s.sceneObject().subtreeChangeCount();
      s.lowPass_ = s.GetComponent<AudioLowPassFilter>();
      s.highPass_ = s.GetComponent<AudioHighPassFilter>();
      s.SetMark(AudioSource::kFilters, s.lowPass_ || s.highPass_);
    }
    s.SetMark(AudioSource::kCheckFilters, false);
  }
  // Most playing sources are loops nobody hears this frame (engine layers out of their band, the reverse
  // whine while driving forward): the voice is written as the full path below writes it, without the
  // pose, and the play position moves on.
  if (gain == 0 && !held && !s.paused_ && s.playing_ && !oneShots && !(s.marks_ & AudioSource::kFilters)) {
    s.hasLastPosition_ = false;
    s.lastGain_ = gain;  // zero, with the sign the full path would leave
    const AudioClip* playing = s.playingRaw_;
    if (!playing) return;
    const float pitch = ClampFinite(s.pitch, -3.0f, 3.0f, 0.0f);
    AudioVoice& v = NextSlot();
    if (v.clip.get() != playing) v.clip = s.playingClip_;
    v.id = s.voiceId_;
    v.startFrame = s.position_;
    v.pitch = pitch;
    v.gain = gain;
    v.loop = s.loop;
    v.paused = false;
    v.spatialBlend = blend;
    v.direction = Vector3();
    v.lowPassCutoff = 0;
    v.lowPassQ = 1;
    v.highPassCutoff = 0;
    v.highPassQ = 1;
    if (!AdvanceFrames(s.position_, static_cast<double>(seconds) * playing->frequency() * pitch, playing->samples(),
                       s.loop)) {
      s.playing_ = false;
      s.position_ = 0;
    }
    return;
  }

  MixVoices(s, seconds, ears, gain, blend, held, oneShots);
}

[[gnu::always_inline]] inline void AudioSystem::MixVoices(AudioSource& s, float seconds, const Ears& ears, float gain,
                                                          float blend, bool held, bool oneShots) {
  // A voice nobody can hear (muted, at zero volume, held) plays on without its pose: no distance, direction
  // or doppler shift. Its movement is measured again from its next audible mix.
  const bool silent = gain == 0;
  Vector3 velocity, direction;
  float distance = 0;
  if (silent) {
    s.hasLastPosition_ = false;
  } else {
    // A transform's world point is its parent's matrix times its local point, summed in the order the
    // transform sums it, so it comes out bit for bit without working out the source's own matrix (a car's
    // sources are moved with it every frame and nothing else reads their pose).
    HeardPoint& h = heard_;
    const Transform* parent = s.parentOf_;
    const Vector3 local = s.transformOf_->localPosition();
    if (!parent || parent != h.parent || !SameBits(local, h.local)) {
      h.parent = parent;
      h.local = local;
      h.position = parent ? parent->localToWorldMatrix().MultiplyPoint3x4(local) : s.transformOf_->position();
      const Vector3 offset = h.position - ears.position;
      h.distance = offset.magnitude();
      h.away = h.direction = Vector3();
      if (h.distance > 1e-5f) {
        h.away = offset / h.distance;
        h.direction = ears.toLocal * h.away;
      }
      h.hasRolloff = h.hasShift = false;
    }
    if (s.hasLastPosition_ && seconds > 0) velocity = (h.position - s.lastPosition_) / seconds;
    s.lastPosition_ = h.position;
    s.hasLastPosition_ = true;
    distance = h.distance;
    direction = h.direction;
    // A custom curve is the source's own; the other roll-offs follow from these settings alone.
    const int mode = static_cast<int>(s.rolloffMode);
    if (!h.hasRolloff || s.rolloffMode == AudioSource::RolloffMode::Custom || mode != h.rolloffMode ||
        !SameBits(s.spatialBlend, h.spatialBlend) || !SameBits(s.minDistance, h.minDistance) ||
        !SameBits(s.maxDistance, h.maxDistance)) {
      h.rolloff = s.DistanceGain(distance);
      h.hasRolloff = true;
      h.rolloffMode = mode;
      h.spatialBlend = s.spatialBlend;
      h.minDistance = s.minDistance;
      h.maxDistance = s.maxDistance;
    }
    gain *= h.rolloff;
  }

  float pitch = ClampFinite(s.pitch, -3.0f, 3.0f, 0.0f);
  const float doppler = std::isfinite(s.dopplerLevel) ? std::clamp(s.dopplerLevel, 0.0f, 5.0f) * blend : 0.0f;
  if (!silent && doppler > 0 && distance > 1e-5f) {
    HeardPoint& h = heard_;
    if (!h.hasShift || !SameBits(doppler, h.doppler) || !SameBits(velocity, h.velocity)) {
      const Vector3 away = h.away;
      float vs = std::clamp(Vector3::Dot(velocity, away), -kMaxDopplerSpeed, kMaxDopplerSpeed);
      float vl = std::clamp(Vector3::Dot(ears.velocity, away), -kMaxDopplerSpeed, kMaxDopplerSpeed);
      h.shift = (kSpeedOfSound + doppler * vl) / (kSpeedOfSound + doppler * vs);
      h.hasShift = true;
      h.doppler = doppler;
      h.velocity = velocity;
    }
    pitch *= h.shift;
  }

  VoiceShape base;
  base.pitch = pitch;
  base.spatialBlend = blend;
  base.direction = direction;
  // The filter pointers lie on a line of their own; the mark on the mix line says whether either is set.
  if (s.marks_ & AudioSource::kFilters) {
    if (auto* lp = s.lowPass_; lp && lp->enabled()) {
      base.lowPassCutoff =
          std::isfinite(lp->cutoffFrequency) ? std::clamp(lp->cutoffFrequency, 10.0f, 22000.0f) : 22000.0f;
      base.lowPassQ = std::isfinite(lp->resonanceQ) ? std::clamp(lp->resonanceQ, 0.1f, 10.0f) : 1.0f;
    }
    if (auto* hp = s.highPass_; hp && hp->enabled()) {
      base.highPassCutoff =
          std::isfinite(hp->cutoffFrequency) ? std::clamp(hp->cutoffFrequency, 10.0f, 22000.0f) : 10.0f;
      base.highPassQ = std::isfinite(hp->resonanceQ) ? std::clamp(hp->resonanceQ, 0.1f, 10.0f) : 1.0f;
    }
  }

  s.lastGain_ = 0;
  if (const AudioClip* playing = s.playingRaw_; s.playing_ && playing) {
    AudioVoice& v = NextVoice(base, s.playingClip_, playing);
    v.id = s.voiceId_;
    v.startFrame = s.position_;
    v.loop = s.loop;
    v.paused = held || s.paused_;
    v.gain = gain;
    if (!held && !s.paused_) {
      s.lastGain_ = gain;
      double delta = static_cast<double>(seconds) * playing->frequency() * pitch;
      if (!AdvanceFrames(s.position_, delta, playing->samples(), s.loop)) {
        s.playing_ = false;
        s.position_ = 0;
      }
    }
  }
  if (!oneShots) return;
  for (auto it = s.oneShots_.begin(); it != s.oneShots_.end();) {
    AudioVoice& v = NextVoice(base, it->clip, it->clip.get());
    v.id = it->voiceId;
    v.startFrame = it->position;
    v.paused = held;
    v.gain = gain * std::max(0.0f, it->volumeScale);
    bool more = true;
    if (!held)
      more = AdvanceFrames(it->position, static_cast<double>(seconds) * it->clip->frequency() * pitch,
                           it->clip->samples(), false);
    it = more ? std::next(it) : s.oneShots_.erase(it);
  }
  if (s.oneShots_.empty()) s.SetMark(AudioSource::kOneShots, false);
}

}  // namespace engine
