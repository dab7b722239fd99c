#pragma once
// Mixes voices into interleaved stereo float samples: resampling by pitch, gain, panning and filters.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class SoftwareMixer {
 public:
  explicit SoftwareMixer(int sampleRate = 44100);
  int sampleRate() const { return sampleRate_; }
  // Adds `frames` stereo frames of every voice into `out` (size 2 × frames, not cleared first).
  void Mix(std::span<const AudioVoice> voices, int frames, std::span<float> out);

 private:
  struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1[2] = {0, 0}, z2[2] = {0, 0};
    float cutoff = 0, q = 0;
    float Run(float x, int ch);
  };
  struct VoiceState {
    Biquad low, high;
    bool seen = false;
  };
  static void Configure(Biquad& f, bool highPass, float cutoff, float q, int rate);

  int sampleRate_;
  std::unordered_map<uint64_t, VoiceState> states_;
};

}  // namespace engine
