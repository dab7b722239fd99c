// citygen: writes the night city (scene, meshes, materials, lamp template, lane network) from a seed.
//   citygen [--seed N] [assets folder]   (defaults: the shipped seed, the source tree's assets)
// Deterministic: the same seed writes the same bytes, so the checked-in city can be compared.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/citygen/CityWriter.h"

int main(int argc, char** argv) {
  uint64_t seed = citygen::kShippedSeed;
  std::string out = std::string(CITYDRIVE_SOURCE_DIR) + "/assets";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      seed = std::strtoull(argv[++i], &end, 10);
      if (!end || *end) {
        std::fprintf(stderr, "citygen: the seed must be a whole number\n");
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: citygen [--seed N] [assets folder]\n");
      return 0;
    } else {
      out = a;
    }
  }
  std::vector<std::string> written;
  if (!citygen::WriteCity(seed, out, &written)) return 1;
  std::printf("citygen: seed %llu, %zu files below %s\n", static_cast<unsigned long long>(seed), written.size(),
              out.c_str());
  return 0;
}
