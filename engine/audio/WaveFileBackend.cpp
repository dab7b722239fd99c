#include "engine/audio/WaveFileBackend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

void Header(uint8_t* h, int rate, uint32_t dataBytes) {
  std::copy_n("RIFF", 4, h);
  Put32(h + 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, 2);
  Put32(h + 24, static_cast<uint32_t>(rate));
  Put32(h + 28, static_cast<uint32_t>(rate) * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  Put32(h + 40, dataBytes);
}

// A WAV data chunk holds at most 4 GiB; beyond it the mix is dropped rather than wrapping the header.
constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - 64) / 4;

}  // namespace

WaveFileBackend::WaveFileBackend(std::string path, int sampleRate)
    : path_(std::move(path)), tempPath_(path_ + ".part"), mixer_(sampleRate) {
  file_ = std::fopen(tempPath_.c_str(), "wb");
  if (!file_) {
    Log::Error("Audio: the wave file {} cannot be written", path_);
    return;
  }
  uint8_t h[44];
  Header(h, mixer_.sampleRate(), 0);
  std::fwrite(h, 1, sizeof h, file_);
}

WaveFileBackend::~WaveFileBackend() { Close(); }

void WaveFileBackend::Submit(std::span<const AudioVoice> voices, float seconds) {
  if (!file_) return;
  pendingFrames_ += static_cast<double>(seconds) * mixer_.sampleRate();
  auto frames = static_cast<uint64_t>(std::floor(pendingFrames_));
  pendingFrames_ -= static_cast<double>(frames);
  frames = std::min(frames, kMaxFrames - framesWritten_);
  if (frames == 0) return;
  buffer_.assign(frames * 2, 0.0f);
  mixer_.Mix(voices, static_cast<int>(frames), buffer_);
  pcm_.resize(buffer_.size());
  for (size_t i = 0; i < buffer_.size(); ++i)
    pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f));
  // Little-endian on every machine we build for; the header is written byte by byte.
  if (std::fwrite(pcm_.data(), sizeof(int16_t), pcm_.size(), file_) != pcm_.size()) {
    Log::Error("Audio: writing the wave file {} failed", path_);
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(tempPath_, ec);
    return;
  }
  framesWritten_ += frames;
}

void WaveFileBackend::Close() {
  if (!file_) return;
  uint8_t h[44];
  Header(h, mixer_.sampleRate(), static_cast<uint32_t>(framesWritten_ * 4));
  bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h &&
            std::fflush(file_) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  std::error_code ec;
  if (ok) std::filesystem::rename(tempPath_, path_, ec);
  if (!ok || ec) {
    Log::Error("Audio: the wave file {} could not be finished", path_);
    std::filesystem::remove(tempPath_, ec);
  }
}

}  // namespace engine
