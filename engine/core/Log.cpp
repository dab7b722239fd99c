/*
 * Delivers log lines to the live captures and, when level and console switch allow, to a coloured
 * stderr logger. One state, built on first use, holds the capture list, the logger and both
 * filters. Captures join that list for exactly their lifetime, and each keeps its own copy of the
 * lines under its own lock.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  std::atomic<int> minLevel{static_cast<int>(LogLevel::Info)};
  std::atomic<bool> consoleEnabled{true};

  LogState() {
    console = spdlog::stderr_color_mt("citydrive");
    console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Lets all levels through the logger, so minLevel alone decides; spdlog's default would hold
    // back debug lines.
    console->set_level(spdlog::level::trace);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  {
    // A capture's destructor waits for this lock, so none vanishes during Add. Add takes the
    // capture's lock inside this one: never log while holding a capture's lock.
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Add(level, message);
  }
  if (static_cast<int>(level) >= s.minLevel.load() && s.consoleEnabled.load())
    s.console->log(ToSpd(level), "{}", message);
}

void Log::SetMinimumLevel(LogLevel level) { State().minLevel = static_cast<int>(level); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Takes no lock itself: Count does, and the mutex is not recursive.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(fragment) != std::string::npos; });
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
