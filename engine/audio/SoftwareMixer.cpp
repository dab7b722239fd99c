/*
 * Adds each audible voice to a stereo buffer: it interpolates between two clip frames, filters the
 * result and scales it for each side. The play position arrives with the voice on every call and
 * is not handed back. What the mixer keeps between calls is the filter state, stored by voice id
 * and dropped by the first Mix that does not list the voice.
 */
#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

SoftwareMixer::SoftwareMixer(int sampleRate) : sampleRate_(std::max(sampleRate, 1)) {}

// Transposed direct form II: the two delay values carry over to the next sample, so each channel
// needs its own pair and samples must come in order.
float SoftwareMixer::Biquad::Run(float x, int ch) {
  float y = b0 * x + z1[ch];
  z1[ch] = b1 * x - a1 * y + z2[ch];
  z2[ch] = b2 * x - a2 * y;
  return y;
}

void SoftwareMixer::Configure(Biquad& f, bool highPass, float cutoff, float q, int rate) {
  // The delay values are left alone when a setting changes, so a moving cutoff does not restart
  // the filter.
  if (f.cutoff == cutoff && f.q == q) return;
  f.cutoff = cutoff;
  f.q = q;
  // Keeps the cutoff below half the output rate; at 44100 Hz the ceiling is 19845 Hz.
  float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(rate));
  float w0 = 2 * kPi * fc / static_cast<float>(rate);
  float cw = std::cos(w0);
  float alpha = std::sin(w0) / (2 * std::max(q, 0.1f));
  float a0 = 1 + alpha;
  if (highPass) {
    f.b0 = (1 + cw) / 2 / a0;
    f.b1 = -(1 + cw) / a0;
  } else {
    f.b0 = (1 - cw) / 2 / a0;
    f.b1 = (1 - cw) / a0;
  }
  f.b2 = f.b0;
  f.a1 = -2 * cw / a0;
  f.a2 = (1 - alpha) / a0;
}

void SoftwareMixer::Mix(std::span<const AudioVoice> voices, int frames, std::span<float> out) {
  for (auto& [id, st] : states_) st.seen = false;
  frames = std::min<int>(frames, static_cast<int>(out.size() / 2));
  for (const AudioVoice& v : voices) {
    VoiceState& st = states_[v.id];
    // Marked before the skips below, so a paused or silent voice keeps its filter state.
    st.seen = true;
    if (!v.clip || v.paused || !(v.gain > 0) || frames <= 0) continue;
    const AudioClip& clip = *v.clip;
    const int64_t n = clip.samples();
    if (n <= 0) continue;
    const bool stereo = clip.channels() >= 2;
    const bool lowPass = v.lowPassCutoff > 0;
    const bool highPass = v.highPassCutoff > 0;
    if (lowPass) Configure(st.low, false, v.lowPassCutoff, v.lowPassQ, sampleRate_);
    if (highPass) Configure(st.high, true, v.highPassCutoff, v.highPassQ, sampleRate_);

    // Linear balance: a flat source is full on both sides, a positional one leans to its side.
    float pan = std::clamp(v.direction.x * v.spatialBlend, -1.0f, 1.0f);
    // With gain 0.8 and pan 0.5, the left side gets 0.4 and the right keeps 0.8.
    float gl = v.gain * (1.0f - std::max(0.0f, pan));
    float gr = v.gain * (1.0f + std::min(0.0f, pan));

    // Clip frames per output frame: a 22050 Hz clip at pitch 1 mixed at 44100 Hz steps by 0.5.
    const double step = static_cast<double>(v.pitch) * clip.frequency() / sampleRate_;
    const double len = static_cast<double>(n);
    const float* data = clip.data().data();
    const auto channels = static_cast<size_t>(clip.channels());
    double pos = v.startFrame;
    for (int i = 0; i < frames; ++i) {
      if (v.loop) {
        WrapLoopPosition(pos, len);
      } else if (pos < 0 || pos >= len) {
        break;
      }
      // pos is not negative here, so truncation is the floor.
      const auto i0 = static_cast<int64_t>(pos);
      int64_t i1 = i0 + 1;
      // The last frame blends into the first in a loop, otherwise into itself.
      if (i1 >= n) i1 = v.loop ? 0 : i0;
      float t = static_cast<float>(pos - static_cast<double>(i0));
      float l, r;
      if (i0 >= 0 && i0 < n) {
        // Both frames lie inside the clip: read them straight from its samples.
        const float* a = data + static_cast<size_t>(i0) * channels;
        const float* b = data + static_cast<size_t>(i1) * channels;
        l = a[0] + (b[0] - a[0]) * t;
        r = stereo ? a[1] + (b[1] - a[1]) * t : l;
      } else {
        // A tiny negative position wrapped up to the clip's end: the frame past it reads as silence.
        l = clip.Sample(i0, 0) + (clip.Sample(i1, 0) - clip.Sample(i0, 0)) * t;
        r = stereo ? clip.Sample(i0, 1) + (clip.Sample(i1, 1) - clip.Sample(i0, 1)) * t : l;
      }
      if (lowPass) {
        l = st.low.Run(l, 0);
        r = stereo ? st.low.Run(r, 1) : l;
      }
      if (highPass) {
        l = st.high.Run(l, 0);
        r = stereo ? st.high.Run(r, 1) : l;
      }
      out[2 * static_cast<size_t>(i)] += l * gl;
      out[2 * static_cast<size_t>(i) + 1] += r * gr;
      pos += step;
    }
  }
  std::erase_if(states_, [](const auto& kv) { return !kv.second.seen; });
}

}  // namespace engine
