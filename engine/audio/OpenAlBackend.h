#pragma once
// Plays the voices on an OpenAL Soft device: one OpenAL source per voice, one buffer per clip.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend();
  ~OpenAlBackend() override;
  // False when no device or context could be opened (logged); the back end then plays nothing.
  bool ok() const;
  std::string_view name() const override { return "openal"; }
  void Submit(std::span<const AudioVoice> voices, float seconds) override;
  void Close() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
