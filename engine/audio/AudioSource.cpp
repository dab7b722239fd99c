/*
 * Keeps the play state of a source and computes its distance gain; the audio system's mix reads
 * that state and advances the positions. Play and PlayOneShot register the source and put it on
 * the system's live list. Stop only resets state, and the next mix drops the source from that
 * list. Disabling or destroying the source unregisters it at once.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

CD_REGISTER(engine::AudioSource)

namespace engine {
namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

AudioSource::AudioSource() { SetReceivesUpdates(false); }
AudioSource::~AudioSource() = default;

void AudioSource::Play() {
  if (!clip || !owner() || !isActiveAndEnabled()) return;
  AudioSystem& sys = world().GetOrAddSystem<AudioSystem>();
  // Registration must come first: AddLive ignores a source whose registration stamp is 0.
  sys.Register(*this);
  // A time set while stopped is where the next Play starts; a playing or paused source restarts.
  if (playing_ || paused_ || playingClip_ != clip) position_ = 0;
  position_ = std::clamp(position_, 0.0, static_cast<double>(std::max(0, clip->samples() - 1)));
  playingClip_ = clip;
  // The mix compares this pointer with the clip field to notice a clip swapped during play.
  playingRaw_ = clip.get();
  playing_ = true;
  paused_ = false;
  off_ = false;
  voiceId_ = sys.NextVoiceId();
  sys.AddLive(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
  oneShots_.clear();
  SetMark(kOneShots, false);
}

// Holds the main clip only; one-shots keep running unless the listener's pause stops them.
void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !owner() || !isActiveAndEnabled()) return;
  AudioSystem& sys = world().GetOrAddSystem<AudioSystem>();
  sys.Register(*this);
  // Each one-shot has its own position and voice id, so the same clip can overlap itself. A
  // non-finite scale becomes 0: silent, yet still advanced and removed at its end.
  oneShots_.push_back({std::move(oneShot), Finite(volumeScale, 0), 0, sys.NextVoiceId()});
  SetMark(kOneShots, true);
  off_ = false;
  sys.AddLive(*this);
}

// At half time scale a 4 s clip is given 2 scaled seconds, which take 4 real ones to pass.
void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  if (!clip) return;
  World& w = World::Current();
  SceneObject& obj = w.CreateObject("One shot audio");
  obj.transform().SetPosition(position);
  auto& src = obj.AddComponent<AudioSource>();
  src.clip = clip;
  src.spatialBlend = 1;
  src.volume = volume;
  src.Play();
  // Sound runs on real time while Destroy counts scaled seconds.
  w.Destroy(&obj, clip->length() * std::max(w.time().timeScale, 0.01f));
}

float AudioSource::time() const {
  const AudioClip* c = playingClip_ ? playingClip_.get() : clip.get();
  return c ? static_cast<float>(position_ / c->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* c = playing_ && playingClip_ ? playingClip_.get() : clip.get();
  if (!c) return;
  SetTimeSamples(static_cast<int>(std::floor(Finite(seconds, 0) * static_cast<float>(c->frequency()))));
}

int AudioSource::timeSamples() const { return static_cast<int>(position_); }

void AudioSource::SetTimeSamples(int frames) {
  const AudioClip* c = playing_ && playingClip_ ? playingClip_.get() : clip.get();
  if (!c) return;
  position_ = std::clamp(frames, 0, std::max(0, c->samples() - 1));
  // Play keeps the position only if the recorded clip matches the current one, so it is recorded
  // here; otherwise Play would start at 0.
  if (!playing_) {
    playingClip_ = clip;
    playingRaw_ = clip.get();
  }
}

float AudioSource::DistanceGain(float distance) const {
  float blend = std::clamp(Finite(spatialBlend, 0), 0.0f, 1.0f);
  if (blend <= 0) return 1.0f;
  // Zero or inverted distances would divide by zero; the nearest sensible range is used instead.
  float lo = std::max(Finite(minDistance, 1), 0.001f);
  float hi = std::max(Finite(maxDistance, lo), lo);
  float d = std::max(Finite(distance, 0), 0.0f);
  float g = 1;
  switch (rolloffMode) {
    // With a range of 1..500, distance 4 gives 0.25, and everything past 500 stays at 0.002
    // instead of fading to silence.
    case RolloffMode::Logarithmic: g = lo / std::clamp(d, lo, hi); break;
    case RolloffMode::Linear:
      // Over 1..5, distance 3 gives 0.5. Equal limits make a hard step, avoiding a division by
      // zero.
      g = hi > lo ? 1.0f - std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f) : (d <= lo ? 1.0f : 0.0f);
      break;
    case RolloffMode::Custom:
      g = customRolloffCurve.length() == 0
              ? 1.0f
              : std::clamp(customRolloffCurve.Evaluate(std::clamp(d / hi, 0.0f, 1.0f)), 0.0f, 1.0f);
      break;
  }
  // Blend moves the gain from 1 towards the roll-off: 0.25 at blend 0.5 gives 0.625.
  return 1.0f + (g - 1.0f) * blend;
}

void AudioSource::OnEnable() {
  off_ = false;
  world().GetOrAddSystem<AudioSystem>().Register(*this);
  // Forgetting the old position keeps a move made while disabled from being heard as a doppler
  // shift.
  hasLastPosition_ = false;
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  off_ = true;
  Stop();
  if (auto* s = world().GetSystem<AudioSystem>()) s->Unregister(*this);
}

void AudioSource::MarkDestroyed() {
  Component::MarkDestroyed();
  // The mix checks this mark rather than the component itself, and drops the source from its live
  // list.
  SetMark(kGone, true);
}

// The live list holds raw pointers, so the source must leave it before its memory goes; a second
// removal does nothing.
void AudioSource::OnDestroy() {
  if (auto* s = world().GetSystem<AudioSystem>()) s->Unregister(*this);
}

}  // namespace engine
