/*
 * Wraps filesystem and stream calls so that failures come back as a bool, and sends text writes
 * through AtomicFile.
 */
#include "engine/storage/FileUtil.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

bool FileUtil::ReadText(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  // Folders, devices and pipes end here without a log line, just like a missing file.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Could not open {} for reading", path.string());
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file is not an error: inserting nothing marks only buffer as failed, so the result is
  // an empty string.
  if (in.bad()) {
    Log::Warning("Could not read {}", path.string());
    return false;
  }
  out = std::move(buffer).str();
  return true;
}

bool FileUtil::WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
  return AtomicFile::WriteAll(path, text);
}

bool FileUtil::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool FileUtil::Delete(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) {
    Log::Error("Could not delete {}: {}", path.string(), ec.message());
    return false;
  }
  return true;
}

bool FileUtil::EnsureDirectory(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the final state is
  // tested instead.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
