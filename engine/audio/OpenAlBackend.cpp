/*
 * Turns each frame's list of voices into OpenAL calls. Submit matches voices to sources by voice
 * id: a new id gets a source and the clip's buffer, a known one has its position, gain, pitch,
 * loop flag and filter refreshed, and a source whose id is not in the list is released. OpenAL
 * advances the playback itself, so a voice's startFrame counts only when its source first plays.
 * The calls rely on the context that the constructor made current, and Close gives it all back and
 * leaves the object inert.
 */
#include "engine/audio/OpenAlBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
// The filters' reference frequencies: EFX expresses a cutoff as the gain at these.
constexpr float kHighReference = 5000.0f;  // Hz
constexpr float kLowReference = 250.0f;    // Hz
}  // namespace

struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool efx = false;
  struct Buffer {
    // Weak, so the cache does not keep a clip alive; Submit drops the buffer once the clip has
    // expired and no source holds it.
    std::weak_ptr<const AudioClip> clip;
    ALuint id = 0;
  };
  struct Source {
    ALuint id = 0;
    // 0 until the voice first needs a filter, then kept for as long as the source lives.
    ALuint filter = 0;
    bool started = false;
    bool seen = false;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::unordered_map<uint64_t, Source> sources;
  bool reportedFull = false;

  // Returns the clip's buffer, converted and uploaded on first use, or 0 when OpenAL reports an
  // error. A failure is not cached, so the next Submit with that voice tries again.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.id;
      alDeleteBuffers(1, &it->second.id);  // a new clip at a freed address
      buffers.erase(it);
    }
    // OpenAL only places mono sound in space, so clips of more than two channels are folded to mono.
    const int ch = clip->channels() == 2 ? 2 : 1;
    std::vector<int16_t> pcm(static_cast<size_t>(clip->samples()) * static_cast<size_t>(ch));
    for (int f = 0; f < clip->samples(); ++f) {
      for (int c = 0; c < ch; ++c) {
        float v = 0;
        if (ch == 1) {
          for (int k = 0; k < clip->channels(); ++k) v += clip->Sample(f, k);
          // The average cannot exceed the loudest channel, so folding adds no clipping: 0.9, 0.3
          // and 0.3 give 0.5.
          v /= static_cast<float>(clip->channels());
        } else {
          v = clip->Sample(f, c);
        }
        pcm[static_cast<size_t>(f) * static_cast<size_t>(ch) + static_cast<size_t>(c)] =
            static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
      }
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, ch == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = {clip, id};
    return id;
  }

  // Stops first, because OpenAL refuses to change the buffer of a playing source.
  void Release(Source& s) {
    alSourceStop(s.id);
    alSourcei(s.id, AL_BUFFER, 0);
    alDeleteSources(1, &s.id);
    if (s.filter) alDeleteFilters(1, &s.filter);
  }

  void ApplyFilter(Source& s, const AudioVoice& v) {
    if (!efx) return;
    const bool low = v.lowPassCutoff > 0, high = v.highPassCutoff > 0;
    if (!low && !high) {
      if (s.filter) alSourcei(s.id, AL_DIRECT_FILTER, AL_FILTER_NULL);
      return;
    }
    if (!s.filter) alGenFilters(1, &s.filter);
    // A first-order response gives the gain at the reference frequency.
    float gainHf =
        low ? 1.0f / std::sqrt(1.0f + (kHighReference / v.lowPassCutoff) * (kHighReference / v.lowPassCutoff)) : 1.0f;
    // A low-pass at 1250 Hz gives 5000 / 1250 = 4 and so 1 / sqrt(17), about 0.24, above; a
    // high-pass at 250 Hz gives 1 / sqrt(2), about 0.71, here. The voice's Q values play no part.
    float gainLf =
        high ? 1.0f / std::sqrt(1.0f + (v.highPassCutoff / kLowReference) * (v.highPassCutoff / kLowReference)) : 1.0f;
    if (low && high) {
      alFilteri(s.filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
      alFilterf(s.filter, AL_BANDPASS_GAINHF, gainHf);
      alFilterf(s.filter, AL_BANDPASS_GAINLF, gainLf);
    } else if (low) {
      alFilteri(s.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
      alFilterf(s.filter, AL_LOWPASS_GAINHF, gainHf);
    } else {
      alFilteri(s.filter, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
      alFilterf(s.filter, AL_HIGHPASS_GAINLF, gainLf);
    }
    // A source copies the filter's settings when it is attached, so new gains reach it only by
    // attaching again.
    alSourcei(s.id, AL_DIRECT_FILTER, static_cast<ALint>(s.filter));
  }
};

OpenAlBackend::OpenAlBackend() : impl_(std::make_unique<Impl>()) {
  impl_->device = alcOpenDevice(nullptr);
  if (!impl_->device) return;
  impl_->context = alcCreateContext(impl_->device, nullptr);
  // On failure both handles go back to null, so ok() is false and Submit and Close return at once.
  if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
    if (impl_->context) alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
    impl_->context = nullptr;
    impl_->device = nullptr;
    return;
  }
  impl_->efx = alcIsExtensionPresent(impl_->device, "ALC_EXT_EFX") == ALC_TRUE;
  // Gains and roll-off are computed by the audio system; OpenAL only places and plays.
  alDistanceModel(AL_NONE);
  alListener3f(AL_POSITION, 0, 0, 0);
  alListenerf(AL_GAIN, 1.0f);
}

OpenAlBackend::~OpenAlBackend() { Close(); }

bool OpenAlBackend::ok() const { return impl_->context != nullptr; }

void OpenAlBackend::Submit(std::span<const AudioVoice> voices, float) {
  if (!ok()) return;
  Impl& m = *impl_;
  for (auto& [id, s] : m.sources) s.seen = false;
  for (const AudioVoice& v : voices) {
    if (!v.clip) continue;
    auto it = m.sources.find(v.id);
    if (it == m.sources.end()) {
      ALuint buffer = m.BufferFor(v.clip);
      if (!buffer) continue;
      Impl::Source s;
      // Clears any earlier error, so the check below judges alGenSources alone.
      alGetError();
      alGenSources(1, &s.id);
      if (alGetError() != AL_NO_ERROR) {
        // No entry is stored for the voice, so it asks for a source again in the next Submit; the
        // warning is given once per back end.
        if (!m.reportedFull) Log::Warning("Audio: the OpenAL device has no free voices; some sounds are dropped");
        m.reportedFull = true;
        continue;
      }
      alSourcei(s.id, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(s.id, AL_ROLLOFF_FACTOR, 0.0f);
      it = m.sources.emplace(v.id, s).first;
    }
    Impl::Source& s = it->second;
    s.seen = true;
    // Our frame has z forward; OpenAL's listener looks down -z.
    Vector3 d = v.direction * v.spatialBlend;
    // A flat voice (spatialBlend 0) lands on the listener and has no direction; a fully positional
    // one straight ahead, (0, 0, 1), goes to (0, 0, -1).
    alSource3f(s.id, AL_POSITION, d.x, d.y, -d.z);
    alSourcef(s.id, AL_GAIN, std::max(0.0f, v.gain));
    // OpenAL cannot play backwards or stand still; those voices are held instead.
    const float rate = std::fabs(v.pitch);
    alSourcef(s.id, AL_PITCH, std::max(rate, 0.01f));
    alSourcei(s.id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    m.ApplyFilter(s, v);
    ALint state = 0;
    alGetSourcei(s.id, AL_SOURCE_STATE, &state);
    const bool hold = v.paused || rate < 0.01f;
    if (hold) {
      if (state == AL_PLAYING) alSourcePause(s.id);
    } else if (!s.started) {
      // A voice that arrives held gets here only once it is let go, and then starts from the
      // startFrame of that frame.
      alSourcei(s.id, AL_SAMPLE_OFFSET, static_cast<ALint>(v.startFrame));
      alSourcePlay(s.id);
      s.started = true;
    } else if (state == AL_PAUSED) {
      // Only a paused source resumes. One that played to its end is in the stopped state, and
      // playing it again would repeat the sound while its voice is still listed.
      alSourcePlay(s.id);
    }
  }
  for (auto it = m.sources.begin(); it != m.sources.end();) {
    if (!it->second.seen) {
      m.Release(it->second);
      it = m.sources.erase(it);
    } else {
      ++it;
    }
  }
  // Comes after the sources are released, so a buffer that only they held can go in the same
  // Submit.
  for (auto it = m.buffers.begin(); it != m.buffers.end();) {
    if (it->second.clip.expired()) {
      bool inUse = false;
      for (auto& [id, s] : m.sources) {
        ALint b = 0;
        alGetSourcei(s.id, AL_BUFFER, &b);
        inUse = inUse || static_cast<ALuint>(b) == it->second.id;
      }
      if (!inUse) {
        alDeleteBuffers(1, &it->second.id);
        it = m.buffers.erase(it);
        continue;
      }
    }
    ++it;
  }
}

void OpenAlBackend::Close() {
  Impl& m = *impl_;
  if (!m.context) return;
  // Sources go before buffers, because OpenAL will not delete a buffer that is still attached;
  // both need the context to be current.
  for (auto& [id, s] : m.sources) m.Release(s);
  m.sources.clear();
  for (auto& [clip, b] : m.buffers) alDeleteBuffers(1, &b.id);
  m.buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m.context);
  alcCloseDevice(m.device);
  m.context = nullptr;
  m.device = nullptr;
}

}  // namespace engine
