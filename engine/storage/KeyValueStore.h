#pragma once
// Small typed preferences (ints, floats, strings) kept in one JSON file, saved atomically.
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Each entry keeps the type it was last set with. Reading it as another type returns the caller's
// default (GetFloat of an int entry and GetInt of a float entry give the default, not a conversion) and
// warns once per key. All members are thread-safe.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // Not bound to a file until Open(); Save() fails until then.
  KeyValueStore() = default;
  explicit KeyValueStore(const std::filesystem::path& file);
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Binds to `file` and loads it, dropping unsaved entries. A missing file gives an empty store; a damaged
  // or oversized one is renamed to "<name>.damaged-<timestamp>" with a warning and the store starts empty.
  // Entries of a wrong type or out of range are skipped with a warning after a copy of the file is kept
  // under that name; the good entries load. Temporary files left by an interrupted save are removed.
  void Open(const std::filesystem::path& file);
  // Unbinds and forgets every entry without saving.
  void Close();
  std::filesystem::path FilePath() const;

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Non-finite values cannot be written as JSON; they are refused with a warning.
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  // Keys and strings must be valid UTF-8; others are refused with a warning.
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool Save();
  // For shutdown: saves only when something changed since the last load or save.
  bool SaveIfDirty();
  bool IsDirty() const;
  // Saves that failed since the store was made: tells a save that failed from one never tried.
  int failedSaves() const;

  // The process-wide store, opened on first use at the shared path (default: prefs.json in the persistent
  // data folder). The reference stays valid for the whole run.
  static KeyValueStore& Shared();
  // The shared store reopens at `file` on its next use; unsaved entries are dropped.
  static void SetSharedPath(const std::filesystem::path& file);
  // Forgets the shared store's entries and path so the next use opens the default location again.
  static void ResetShared();
  static std::filesystem::path DefaultPath();

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);
  void LoadLocked();
  std::filesystem::path AsidePathLocked() const;
  void SetAsideLocked(std::string_view reason);
  void RemoveStaleTempFilesLocked() const;
  void WarnTypeMismatchLocked(std::string_view key, const char* stored, const char* wanted) const;
  std::string SerializeLocked() const;

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> entries_;
  mutable std::set<std::string, std::less<>> mismatchWarned_;  // keys already reported as read with another type
  bool dirty_ = false;
  int failedSaves_ = 0;
};

}  // namespace engine
