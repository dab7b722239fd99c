#pragma once
// File helpers that report failure through their result and the log instead of exceptions.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class FileUtil {
 public:
  // False when the file is missing or cannot be read; `out` is left untouched then.
  static bool ReadText(const std::filesystem::path& path, std::string& out);
  // AtomicFile::WriteAll: the old content or the new, never a torn file; false with a log line.
  static bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
  static bool Exists(const std::filesystem::path& path);
  // Removes a file or an empty folder; true when nothing is left at the path (also when nothing was there).
  static bool Delete(const std::filesystem::path& path);
  // Creates the folder and its parents; true when it exists as a folder afterwards.
  static bool EnsureDirectory(const std::filesystem::path& path);
};

}  // namespace engine
