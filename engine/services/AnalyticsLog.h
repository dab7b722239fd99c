#pragma once
// The local services' event record: one JSON object per line in "analytics.log" in the persistent data folder.
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

// A log file cannot be appended atomically, so each record is written as one whole line and flushed; a
// kill can leave at most a torn last line, which reading skips and the next append closes off.
class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.log";

  explicit AnalyticsLog(std::filesystem::path file);
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // Adds "time" (UTC, ISO 8601) when the record has none. Thread-safe. False when the file cannot be written.
  bool Append(Json record);

  // Every whole, well-formed line of a log file; damaged lines are skipped with a warning.
  static std::vector<Json> Read(const std::filesystem::path& file);
  std::vector<Json> ReadAll() const { return Read(file_); }

  // The log in the current persistent data folder.
  static std::shared_ptr<AnalyticsLog> Shared();

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
  bool checkedTail_ = false;  // whether a torn line left by an earlier run was closed off
};

}  // namespace engine
