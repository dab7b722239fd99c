// Scene files as the game loads them: read from disk, then built into a fresh world. Templates that
// the scene places come from the shipped assets.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  static const bool rooted = (engine::Assets::SetRoot(fuzz_support::ShippedAssets()), true);
  (void)rooted;
  const std::string path = fuzz_support::WriteScratch("scenes/Fuzz.json", {data, size});
  engine::Json json;
  if (!engine::Assets::ReadJsonFile(path, json)) json = engine::Json::object();
  auto world = std::make_unique<engine::World>();
  world->LoadSceneFromJson(json, "Fuzz", 0, path);
  world.reset();
  return 0;
}
