// The preferences file as the store opens it at start-up; a damaged file is set aside in the scratch
// folder, which is emptied after each run.
#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  const std::string path = fuzz_support::WriteScratch(engine::KeyValueStore::kFileName, {data, size});
  {
    engine::KeyValueStore store(path);
    store.GetInt("coins");
    store.GetFloat("volume");
    store.GetString("name");
  }
  fuzz_support::ResetScratch();
  return 0;
}
