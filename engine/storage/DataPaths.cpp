/*
 * Works out the data and cache folders from an in-process override, environment variables and the
 * home folder. ResolvePersistentDataPath takes the first source that yields a path, and
 * PersistentDataPath adds the creation of the folder. TemporaryCachePath has its own XDG variable
 * and ignores the override.
 */
#include "engine/storage/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileUtil.h"

namespace engine {
namespace {

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}

// Hold OverrideMutex for as long as the returned reference is used. An unset optional leaves the
// choice to the environment.
std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> path;
  return path;
}

// Empty variables count as unset, as the XDG rules say.
std::optional<std::string> Env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// XDG base folders must be absolute; a relative one is ignored.
std::optional<std::filesystem::path> XdgBase(const char* name) {
  auto v = Env(name);
  if (!v) return std::nullopt;
  std::filesystem::path p(*v);
  if (!p.is_absolute()) {
    Log::Warning("Ignoring {} because it is not an absolute path: {}", name, *v);
    return std::nullopt;
  }
  return p;
}

// The path comes back even when creation failed, so callers meet the problem again at their first
// file access.
std::filesystem::path Created(const std::filesystem::path& path, const char* what) {
  if (!FileUtil::EnsureDirectory(path)) Log::Error("Could not create the {} folder {}", what, path.string());
  return path;
}

}  // namespace

std::filesystem::path DataPaths::HomeDirectory() {
  if (auto home = Env("HOME")) return *home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit; 16384 bytes are used then.
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* result = nullptr;
  // A user without an entry yields 0 with a null result, so both are tested. pw_dir points into
  // buffer and is copied into the returned path before buffer goes away.
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && *result->pw_dir != '\0')
    return result->pw_dir;
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  Log::Warning("No home folder found; using {}", tmp.string());
  return tmp;
}

std::filesystem::path DataPaths::ResolvePersistentDataPath() {
  {
    std::lock_guard lock(OverrideMutex());
    if (Override()) return *Override();
  }
  // Taken as it stands, unlike the XDG variables: a relative value is resolved against the working
  // directory.
  if (auto dir = Env("CITYDRIVE_DATA_DIR")) return *dir;
  if (auto xdg = XdgBase("XDG_DATA_HOME")) return *xdg / "citydrive";
  return HomeDirectory() / ".local" / "share" / "citydrive";
}

std::filesystem::path DataPaths::PersistentDataPath() {
  return Created(ResolvePersistentDataPath(), "persistent data");
}

void DataPaths::SetPersistentDataPath(const std::filesystem::path& path) {
  std::lock_guard lock(OverrideMutex());
  if (path.empty()) Override().reset();
  else
    Override() = path;
}

void DataPaths::ClearPersistentDataPath() {
  std::lock_guard lock(OverrideMutex());
  Override().reset();
}

std::filesystem::path DataPaths::TemporaryCachePath() {
  if (auto xdg = XdgBase("XDG_CACHE_HOME")) return Created(*xdg / "citydrive", "cache");
  return Created(HomeDirectory() / ".cache" / "citydrive", "cache");
}

}  // namespace engine
