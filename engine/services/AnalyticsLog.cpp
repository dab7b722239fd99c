/*
 * Stores JSON records one per line in a file and reads them back. Append builds the line before it
 * takes the mutex, then opens, writes and flushes the file within that one call, so no handle
 * stays open between records. Shared hands out one instance per path, so users of the same folder
 * also share the mutex that keeps their lines apart.
 */
#include "engine/services/AnalyticsLog.h"
#include "engine/core/JsonParse.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"

namespace engine {

namespace {

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps only the part below a second: a count of 1700000000123 ms gives 123.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

// True when the file exists, is not empty and its last byte is not a line end.
bool EndsWithTornLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // The stream was opened at its end, so the position is the file size. An empty file must leave
  // here, as there is no byte before its end to seek to.
  auto size = in.tellg();
  if (size <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = 0;
  in.get(last);
  return last != '\n';
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

bool AnalyticsLog::Append(Json record) {
  if (!record.is_object()) {
    Log::Warning("Analytics record is not an object; not written");
    return false;
  }
  // A time set by the caller is kept as it is.
  if (!record.contains("time")) {
    Json withTime = Json::object();
    withTime["time"] = UtcNow();
    for (auto& [k, v] : record.items()) withTime[k] = v;
    record = std::move(withTime);
  }
  // Invalid UTF-8 in an event name must not stop the log; replace it rather than throw.
  std::string line = record.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  // The line end belongs to the same buffer, so a record and its end go out in one write.
  line.push_back('\n');

  std::lock_guard lock(mutex_);
  std::error_code ec;
  if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
  // The tail is checked once per instance. Without the extra line end the new record would be
  // joined to the torn text, and Read would lose both.
  bool closeTornLine = !checkedTail_ && EndsWithTornLine(file_);
  checkedTail_ = true;
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  if (!out) {
    Log::Warning("Cannot open {} for appending", file_.string());
    return false;
  }
  if (closeTornLine) out.put('\n');
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  if (!out) {
    Log::Warning("Writing to {} failed", file_.string());
    return false;
  }
  return true;
}

std::vector<Json> AnalyticsLog::Read(const std::filesystem::path& file) {
  std::vector<Json> records;
  std::ifstream in(file, std::ios::binary);
  if (!in) return records;
  std::string line;
  int lineNumber = 0;
  // A last line without a line end is still delivered here and then fails to parse if it was cut
  // short. Blank lines are counted too, so the number in the warning matches the file.
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty()) continue;
    Json record;
    std::string error;
    if (!TryParseJson(line, record, error) || !record.is_object()) {
      Log::Warning("{}: line {} is damaged and skipped", file.string(), lineNumber);
      continue;
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::shared_ptr<AnalyticsLog> AnalyticsLog::Shared() {
  static std::mutex mutex;
  static std::shared_ptr<AnalyticsLog> log;
  // Follows the data folder when it changes (--data-dir, tests' temporary folders).
  std::filesystem::path file = DataPaths::PersistentDataPath() / kFileName;
  std::lock_guard lock(mutex);
  // Holders of the previous log keep it alive through their own pointer and go on writing to the
  // old path.
  if (!log || log->file() != file) log = std::make_shared<AnalyticsLog>(file);
  return log;
}

}  // namespace engine
