// WAV clips as the clip loader parses the bytes of audio/<name>.wav.
#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  std::string why;
  if (auto clip = engine::AudioClip::LoadWav({data, size}, "Fuzz", &why)) clip->Sample(clip->samples() - 1, 0);
  return 0;
}
