#pragma once
// Writes the mix of every frame to a 16-bit stereo WAV file (headless runs and tests listen through it).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

class WaveFileBackend final : public AudioBackend {
 public:
  WaveFileBackend(std::string path, int sampleRate);
  ~WaveFileBackend() override;
  // False when the file could not be opened (logged).
  bool ok() const { return file_ && file_->ok(); }
  std::string_view name() const override { return "wave"; }
  void Submit(std::span<const AudioVoice> voices, float seconds) override;
  // Completes the header and moves the file into place.
  void Close() override;

 private:
  std::string path_;
  SoftwareMixer mixer_;
  std::unique_ptr<AtomicFile> file_;
  uint64_t framesWritten_ = 0;
  double pendingFrames_ = 0;  // fractions of a frame carried between frames
  std::vector<float> buffer_;
  std::vector<int16_t> pcm_;
};

}  // namespace engine
