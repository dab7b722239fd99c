/*
 * Turns WAV bytes into interleaved float samples in -1..1 and writes them back as 16-bit PCM.
 * LoadAsset finds the file, LoadWavFile reads it, LoadWav walks its chunks, and Create makes the
 * final checks and takes the samples. A refused file yields null, with the reason passed up
 * through an optional error string that LoadWavFile logs. Multi-byte values are built byte by byte
 * in little-endian order, so the host's byte order does not matter.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxRate = 384000;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Always false, so a check can report and return in one statement; a null error drops the text.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

std::shared_ptr<AudioClip> Refuse(std::string* error, const char* why) {
  Fail(error, why);
  return nullptr;
}

struct WavFormat {
  uint16_t format = 0;  // 1 PCM, 3 float
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

// Accepts only layouts Decode can read. The block size check also makes blockAlign non-zero and
// equal to channels times sample bytes, such as 2 * (16 / 8) = 4, which LoadWav relies on to
// divide by it and to stay inside the data chunk.
bool ReadFormat(const uint8_t* p, uint32_t size, WavFormat& f, std::string* error) {
  if (size < 16) return Fail(error, "format chunk too short");
  f.format = U16(p);
  f.channels = U16(p + 2);
  f.rate = U32(p + 4);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.format == 0xFFFE) {  // extensible: the sub-format's first two bytes are the plain code
    if (size < 40) return Fail(error, "extensible format chunk too short");
    f.format = U16(p + 24);
  }
  if (f.format != 1 && f.format != 3) return Fail(error, "only PCM and float samples are supported");
  if (f.channels < 1 || f.channels > kMaxChannels) return Fail(error, "unsupported channel count");
  if (f.rate < 1 || f.rate > kMaxRate) return Fail(error, "unsupported sample rate");
  bool bitsOk = f.format == 3 ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) return Fail(error, "unsupported sample size");
  if (f.blockAlign != f.channels * (f.bits / 8)) return Fail(error, "block size does not match the format");
  return true;
}

float Decode(const uint8_t* p, const WavFormat& f) {
  switch (f.bits) {
    // 8-bit samples are unsigned with 128 as silence: 0 gives -1 and 255 gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word, so the arithmetic shift back by 8 copies the
      // sign: FF FF FF becomes -1, not 16777215.
      int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                       (static_cast<uint32_t>(p[2]) << 24)) >>
                  8;
      return v / 8388608.0f;
    }
    default: {
      uint32_t raw = U32(p);
      if (f.format == 3) {
        float v;
        // Copies the bits, as a numeric cast would convert the integer's value instead.
        std::memcpy(&v, &raw, sizeof v);
        return std::isfinite(v) ? std::fmax(-1.0f, std::fmin(1.0f, v)) : 0.0f;
      }
      // Double holds any 32-bit integer exactly, so rounding happens once, in the cast to float.
      return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
  }
}

// Names from data are "<name>" or "audio/<name>.wav"; the clip is called by its bare name.
std::string BareName(std::string_view name) {
  // "audio/step.wav" becomes "step". A bare ".wav" is left alone, so the suffix cut never empties
  // the name.
  std::string n(name);
  if (n.rfind("audio/", 0) == 0) n.erase(0, 6);
  if (n.size() > 4 && n.compare(n.size() - 4, 4, ".wav") == 0) n.erase(n.size() - 4);
  return n;
}

void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

const bool kLoaderRegistered = (Assets::RegisterLoader<AudioClip>(&AudioClip::LoadAsset), true);

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved) {
  // The channel test comes first, so the modulo and division never see zero. Seven samples for two
  // channels fail; an empty list passes and makes a clip of zero frames.
  if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > static_cast<int>(kMaxRate) ||
      interleaved.size() % static_cast<size_t>(channels) != 0 ||
      interleaved.size() / static_cast<size_t>(channels) > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error("Audio clip \"{}\": {} samples do not make {}-channel frames at {} Hz", name, interleaved.size(),
               channels, frequency);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->SetName(std::move(name));
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
  for (float& s : interleaved) s = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
  clip->data_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12) return Refuse(error, "shorter than a RIFF header");
  if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return Refuse(error, "not a RIFF/WAVE file");

  WavFormat fmt;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // The eight bytes are the chunk's id and size. Unknown chunks are skipped, and format and data
  // may come in either order because decoding waits until the loop ends.
  while (pos + 8 <= size) {
    const uint8_t* chunk = b + pos;
    uint32_t chunkSize = U32(chunk + 4);
    size_t bodyStart = pos + 8;
    // Written as a subtraction, since the loop condition ensures bodyStart <= size; adding the
    // sizes could wrap where size_t is 32 bits.
    if (chunkSize > size - bodyStart) return Refuse(error, "a chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (haveFormat) return Refuse(error, "two format chunks");
      if (!ReadFormat(b + bodyStart, chunkSize, fmt, error)) return nullptr;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (data) return Refuse(error, "two data chunks");
      data = b + bodyStart;
      dataSize = chunkSize;
    }
    pos = bodyStart + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
  if (!haveFormat) return Refuse(error, "no format chunk");
  if (!data) return Refuse(error, "no data chunk");
  // Rounds down, so a partial last frame is dropped: 10 bytes at blockAlign 4 give 2 frames.
  size_t frames = dataSize / fmt.blockAlign;
  if (frames == 0) return Refuse(error, "no sample frames");
  if (frames > static_cast<size_t>(std::numeric_limits<int>::max())) return Refuse(error, "too many sample frames");

  std::vector<float> samples(frames * fmt.channels);
  const size_t bytesPerSample = fmt.bits / 8u;
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = Decode(data + i * bytesPerSample, fmt);
  auto clip = Create(std::move(name), fmt.channels, static_cast<int>(fmt.rate), std::move(samples));
  if (!clip) Fail(error, "inconsistent sizes");
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path, std::string name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Audio clip {}: cannot be opened", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto clip = LoadWav(bytes, std::move(name), &why);
  if (!clip) Log::Error("Audio clip {}: refused, {}", path, why);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(std::string_view name) {
  std::string bare = BareName(name);
  std::string path = Assets::PathOf("audio/" + bare + ".wav");
  std::error_code ec;
  // A missing file is reported once by the asset cache; only a damaged one needs its own line.
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  return LoadWavFile(path, bare);
}

bool AudioClip::SaveWav(const std::string& path) const {
  std::string out;
  const uint32_t dataBytes = static_cast<uint32_t>(data_.size() * 2);
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The size field leaves out the first 8 bytes: 44 header bytes plus data, minus 8.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(channels_));
  Put32(out, static_cast<uint32_t>(frequency_));
  Put32(out, static_cast<uint32_t>(frequency_ * channels_ * 2));
  Put16(out, static_cast<uint16_t>(channels_ * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  // Create has limited the samples to -1..1, so the product fits int16_t. Loading divides by
  // 32768, so 1.0 comes back as 32767 / 32768, slightly lower.
  for (float s : data_) Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));

  return AtomicFile::WriteAll(path, out);
}

// Out-of-range requests read as silence. Stereo frame 3, channel 1 is element 3 * 2 + 1 = 7.
float AudioClip::Sample(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
  return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
}

}  // namespace engine
