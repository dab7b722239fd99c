// Settings records: one file read as every record type the engine libraries register, as
// Assets::LoadSettings reads settings/<TypeName>.json.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Collects the registered types that derive from Asset and have a create function; the others
// cannot be built as records.
std::vector<std::string> RecordTypes() {
  std::vector<std::string> out;
  const auto& reg = engine::TypeRegistry::Get();
  for (const std::string& name : reg.Names()) {
    const engine::TypeInfo* t = reg.Find(name);
    if (t && t->create && reg.IsA(*t, "Asset")) out.push_back(name);
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  // Built on the first input and reused, so the registry is not searched on every run.
  static const std::vector<std::string> types = RecordTypes();
  const std::string path = fuzz_support::WriteScratch("settings/Fuzz.json", {data, size});
  engine::Json json;
  if (!engine::Assets::ReadJsonFile(path, json)) return 0;
  // One parsed document is offered to each type in turn, so a single input reaches all their field
  // readers.
  for (const std::string& type : types) engine::ReadRecord(type, json, path);
  return 0;
}
