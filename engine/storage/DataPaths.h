#pragma once
// Where the game keeps files that outlive a run (the store, saves) and files it may lose (caches).
#include <filesystem>

namespace engine {

class DataPaths {
 public:
  // Precedence: SetPersistentDataPath (the app's --data-dir) > $CITYDRIVE_DATA_DIR >
  // $XDG_DATA_HOME/citydrive > ~/.local/share/citydrive. Creates the folder when missing.
  static std::filesystem::path PersistentDataPath();
  // The same choice without touching the disk.
  static std::filesystem::path ResolvePersistentDataPath();
  // An empty path clears the override.
  static void SetPersistentDataPath(const std::filesystem::path& path);
  // Drops the explicit override so the environment decides again.
  static void ClearPersistentDataPath();

  // $XDG_CACHE_HOME/citydrive or ~/.cache/citydrive; created when missing. The game may lose its contents.
  static std::filesystem::path TemporaryCachePath();

 private:
  static std::filesystem::path HomeDirectory();
};

}  // namespace engine
