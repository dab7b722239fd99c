#pragma once
// PCM sound data (loaded from a WAV file or made in code) that audio sources play.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

class AudioClip : public Asset {
 public:
  CD_TYPE(AudioClip, engine::Asset)

  // Interleaved samples in -1..1. Null (with a log line) when the sizes do not fit together.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<float> interleaved);
  // Parses a RIFF/WAVE image: PCM 8/16/24/32-bit or 32-bit float, 1..8 channels. Malformed or truncated
  // data is refused (null, reason in `error`); nothing past the end of `bytes` is ever read.
  static std::shared_ptr<AudioClip> LoadWav(std::span<const uint8_t> bytes, std::string name,
                                            std::string* error = nullptr);
  // Reads and parses a file; logs one line and yields null when it is missing or malformed.
  static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, std::string name);
  // The asset loader: "<name>" (or "audio/<name>.wav") from the assets folder.
  static std::shared_ptr<AudioClip> LoadAsset(std::string_view name);
  // Writes 16-bit PCM; the file appears whole or not at all.
  bool SaveWav(const std::string& path) const;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  ///< Hz
  int samples() const { return frames_; }       ///< sample frames per channel
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }  ///< s
  std::span<const float> data() const { return data_; }                                              ///< interleaved
  // One sample; 0 outside the clip.
  float Sample(int64_t frame, int channel) const;

 private:
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<float> data_;
};

}  // namespace engine

// Clips in data are asset names.
template <>
struct engine::FieldIO<std::shared_ptr<engine::AudioClip>> : engine::AssetNameFieldIO<engine::AudioClip> {};
