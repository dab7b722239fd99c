// TrueType fonts as the font loader bakes the bytes of fonts/<name>.ttf, then a text measured with them.
#include <vector>

#include "engine/render/Font.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  engine::Font font;
  if (font.Bake(std::vector<uint8_t>(data, data + size))) font.MeasureText("Ag\xE2\x82\xAC?", 24);
  return 0;
}
