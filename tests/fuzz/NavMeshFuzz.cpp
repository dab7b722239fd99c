// Stored navigation meshes as a scene loads them: every count and index inside Detour's tile data comes
// from the file, so a damaged one must be refused before Detour reads it. A mesh that loads is queried.
#include <span>
#include <string>

#include "engine/nav/NavMeshData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  std::string error;
  auto mesh = engine::NavMeshData::Deserialize(std::span<const uint8_t>(data, size), &error);
  if (mesh) {
    engine::NavMeshHit hit;
    mesh->SamplePosition({0, 0, 0}, engine::NavMeshData::kSnapExtents, hit);
    engine::NavMeshPath path;
    mesh->CalculatePath({-20, 0, -20}, {20, 0, 20}, path);
    (void)mesh->Serialize();
  }
  return 0;
}
