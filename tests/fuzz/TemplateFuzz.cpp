// Object templates as the game places them: loaded by name from templates/, then instantiated.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  static const bool rooted = (engine::Assets::SetRoot(fuzz_support::Scratch()), true);
  (void)rooted;
  fuzz_support::WriteScratch("templates/Fuzz.json", {data, size});
  engine::Assets::ClearCache();
  auto world = std::make_unique<engine::World>();
  if (auto tmpl = engine::Assets::Template("Fuzz")) world->Instantiate(*tmpl);
  world.reset();
  engine::Assets::ClearCache();
  return 0;
}
