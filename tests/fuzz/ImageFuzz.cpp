// Texture and sprite images (PNG, JPEG, TGA, BMP) as the texture loader decodes the file's bytes.
#include "engine/render/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  engine::Texture2D texture;
  if (texture.LoadImage({data, size})) texture.GetPixel(texture.width() - 1, texture.height() - 1);
  return 0;
}
