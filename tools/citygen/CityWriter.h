#pragma once
// Writes a generated city as the game's ordinary data: the scene, its merged meshes, materials, the
// street lamp template and the lane network. Same seed, same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace citygen {

inline constexpr uint64_t kShippedSeed = 1;
inline constexpr const char* kSceneName = "Gameplay_night";

// Writes below `assetsRoot` (atomically, file by file); `written` receives the paths relative to it.
// False with a log line when a file cannot be written.
bool WriteCity(uint64_t seed, const std::string& assetsRoot, std::vector<std::string>* written = nullptr);

}  // namespace citygen
