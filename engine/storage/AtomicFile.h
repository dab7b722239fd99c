#pragma once
// A file written beside its target and moved over it only once every byte is on disk, so a crash or a
// failed write leaves the old file or the new one, never a torn one. Every file the game writes goes
// through here.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // Creates the temporary file in the target's folder; ok() is false (logged) when that fails.
  explicit AtomicFile(std::filesystem::path target);
  // A file that was not committed is removed, leaving the target as it was.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Every failure below logs the target path, the step and the system's reason once, removes the
  // temporary file and makes the later calls return false.
  bool ok() const { return fd_ >= 0; }
  bool Write(std::span<const uint8_t> bytes);
  bool Write(std::string_view text);
  // Overwrites bytes already written, for headers whose sizes are known only at the end.
  bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
  // Syncs the file, renames it over the target and syncs the folder.
  bool Commit();
  // Drops what was written without a log line.
  void Abandon();
  const std::filesystem::path& target() const { return target_; }

  // The whole file in one go.
  static bool WriteAll(const std::filesystem::path& target, std::span<const uint8_t> bytes);
  static bool WriteAll(const std::filesystem::path& target, std::string_view text);

 private:
  bool Fail(const char* step, int err);

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
};

}  // namespace engine
