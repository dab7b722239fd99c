// OBJ meshes as the mesh loader reads them from meshes/<name>.obj.
#include "engine/render/MeshBuilder.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  const std::string path = fuzz_support::WriteScratch("meshes/Fuzz.obj", {data, size});
  engine::MeshBuilder::FromObjFile(path);
  return 0;
}
