// bench_audio: the software mixer's block (looping voices resampled by pitch, panned, some filtered) against
// a plain gain-and-add of as many samples, which is what the block cannot do with less.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoftwareMixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 882;  // one 0.02 s frame

std::shared_ptr<engine::AudioClip> Tone(int channels, float hz, float seconds) {
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<float> s(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
  return engine::AudioClip::Create("tone", channels, kRate, std::move(s));
}

// A car's worth of engine layers, wind and tyres: mono and stereo loops at the pitches an engine sweeps.
std::vector<engine::AudioVoice> Voices(int n) {
  std::vector<engine::AudioVoice> voices(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    engine::AudioVoice& v = voices[static_cast<size_t>(i)];
    v.id = static_cast<uint64_t>(i + 1);
    v.clip = Tone(1 + i % 2, 110.0f + 30.0f * static_cast<float>(i), 0.5f);
    v.loop = true;
    v.gain = 0.05f;
    v.pitch = 0.6f + 0.13f * static_cast<float>(i % 9);
    v.spatialBlend = 1;
    v.direction = {0.3f, 0, 0.95f};
    if (i % 4 == 0) v.lowPassCutoff = 3000;
  }
  return voices;
}

void BM_SoftwareMix(benchmark::State& state) {
  auto voices = Voices(static_cast<int>(state.range(0)));
  engine::SoftwareMixer mixer(kRate);
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    mixer.Mix(voices, kBlock, out);
    // The next block starts where this one ended, as the audio system hands it on.
    for (auto& v : voices) v.startFrame = std::fmod(v.startFrame + v.pitch * kBlock, v.clip->samples());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SoftwareMix)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_PlainGainSum(benchmark::State& state) {
  auto voices = Voices(static_cast<int>(state.range(0)));
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto& v : voices) {
      auto data = v.clip->data();
      const size_t ch = static_cast<size_t>(v.clip->channels());
      for (size_t i = 0; i < kBlock; ++i) {
        out[2 * i] += data[i * ch] * v.gain;
        out[2 * i + 1] += data[i * ch + ch - 1] * v.gain;
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainGainSum)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, {{"software_mix_vs_plain_sum_16", "BM_SoftwareMix/16", "BM_PlainGainSum/16"}});
}
