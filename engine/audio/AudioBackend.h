#pragma once
// Where the mixed sound goes: nowhere, a sound device, or a file.
#include <span>
#include <string_view>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // The voices of this frame (voices not listed have ended) and the frame's length in seconds.
  virtual void Submit(std::span<const AudioVoice> voices, float seconds) = 0;
  // Finishes the output (closes files, releases the device).
  virtual void Close() {}
};

// Plays nothing.
class NullAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "none"; }
  void Submit(std::span<const AudioVoice>, float) override {}
};

}  // namespace engine
