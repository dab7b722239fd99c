/*
 * Offers two routes to a test sound: Tone computes samples straight into a clip, while Wav builds
 * a file image in memory that WriteBytes can put into the world's assets folder. The byte helpers
 * append to one growing vector, so the order of their calls is the file layout.
 */
#pragma once
// Shared pieces of the audio tests: clips made in code, WAV images and a world with its own assets folder.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "support/Harness.h"

namespace audio_test {

// Mono, starting at phase zero. A whole number of cycles, such as 440 Hz for 1 s, loops without a
// jump at the seam.
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float hz, float seconds, int rate = 8000,
                                               float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
  return engine::AudioClip::Create(name, 1, rate, std::move(s));
}

// Low byte first, as RIFF requires: 0x1234 becomes 34 12.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// Reads exactly four characters, so shorter names need padding, as in "fmt ".
inline void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A RIFF/WAVE image with the given format fields and raw data bytes.
inline std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                const std::vector<uint8_t>& data, uint16_t blockAlign = 0) {
  // Zero means derive it: 2 channels of 16 bits give 4. Other values go in unchanged, so a header
  // can contradict its own format.
  if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * bits / 8);
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // The RIFF size omits its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  Put32(b, static_cast<uint32_t>(36 + data.size()));
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * blockAlign);
  Put16(b, blockAlign);
  Put16(b, bits);
  Tag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> v) {
  std::vector<uint8_t> d;
  // The cast keeps the two's complement bits, so -1 is stored as FF FF.
  for (int16_t s : v) Put16(d, static_cast<uint16_t>(s));
  return d;
}

// A world whose assets folder is a fresh temporary one.
class AudioWorldTest : public testing_support::TempAssetsTest {
 protected:
  void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    testing_support::WriteFile(assets.File(relative), std::string(bytes.begin(), bytes.end()));
  }
};

}  // namespace audio_test
