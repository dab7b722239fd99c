/*
 * Streams the software mix to a WAV file. The constructor writes a header with a data size of
 * zero, Submit appends whole 16-bit stereo frames, and Close rewrites the header with the real
 * size and commits the file. A failed write resets file_, which turns later Submit and Close calls
 * into no-ops.
 */
#include "engine/audio/WaveFileBackend.h"

#include <algorithm>
#include <cmath>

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

// 36 counts the header bytes after the RIFF size field, and 4 is the size of one stereo frame, so
// 44100 Hz gives 176400 bytes per second.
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
    : path_(std::move(path)), mixer_(sampleRate), file_(std::make_unique<AtomicFile>(path_)) {
  uint8_t h[44];
  Header(h, mixer_.sampleRate(), 0);
  if (!file_->Write(h)) {
    Log::Error("Audio: the wave file {} cannot be written", path_);
    file_.reset();
  }
}

WaveFileBackend::~WaveFileBackend() { Close(); }

void WaveFileBackend::Submit(std::span<const AudioVoice> voices, float seconds) {
  if (!ok()) return;
  pendingFrames_ += static_cast<double>(seconds) * mixer_.sampleRate();
  auto frames = static_cast<uint64_t>(std::floor(pendingFrames_));
  // A step of 1/64 s at 44100 Hz is 689.0625 frames: 689 are written and 0.0625 is carried, which
  // makes one extra frame every 16 calls.
  pendingFrames_ -= static_cast<double>(frames);
  frames = std::min(frames, kMaxFrames - framesWritten_);
  if (frames == 0) return;
  buffer_.assign(frames * 2, 0.0f);
  mixer_.Mix(voices, static_cast<int>(frames), buffer_);
  pcm_.resize(buffer_.size());
  for (size_t i = 0; i < buffer_.size(); ++i)
    pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f));
  // Little-endian on every machine we build for; the header is written byte by byte.
  if (!file_->Write(std::span(reinterpret_cast<const uint8_t*>(pcm_.data()), pcm_.size() * sizeof(int16_t)))) {
    Log::Error("Audio: writing the wave file {} failed; the mix is dropped", path_);
    file_.reset();
    return;
  }
  framesWritten_ += frames;
}

void WaveFileBackend::Close() {
  if (!ok()) return;
  uint8_t h[44];
  Header(h, mixer_.sampleRate(), static_cast<uint32_t>(framesWritten_ * 4));
  // Commit runs only once the real size is in the header.
  if (!file_->WriteAt(0, h) || !file_->Commit()) Log::Error("Audio: the wave file {} could not be finished", path_);
  file_.reset();
}

}  // namespace engine
