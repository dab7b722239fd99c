/*
 * Holds int, float and string preferences in a map backed by one JSON object file. Open loads the
 * file, the setters change only the map and raise dirty_, and Save serialises the map and replaces
 * the file atomically. When loading finds damage it tries to move or copy the original aside, then
 * carries on with what it could read. Helpers ending in Locked expect the caller to hold mutex_.
 * One process-wide store is opened lazily by Shared.
 */
#include "engine/storage/KeyValueStore.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/FileUtil.h"

namespace engine {
namespace {

// Far beyond any real preferences; a file this large is not read into memory at all.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
// No save takes this long between creating its temporary file and renaming it.
constexpr auto kStaleTempAge = std::chrono::minutes(1);

// The argument only selects the overload; the text ends up in the type mismatch warning.
const char* TypeName(int) { return "an int"; }
const char* TypeName(float) { return "a float"; }
const char* TypeName(const std::string&) { return "a string"; }

// Guards what goes into the map, because the JSON dump in SerializeLocked throws on text that is
// not UTF-8. An empty string is valid.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Stored records are mostly ASCII: eight plain bytes at a time.
    if (i + 8 <= s.size()) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      // The mask picks the top bit of each of the eight bytes. If one is set, the code below
      // handles a single code point and the loop then tries eight bytes again.
      if ((w & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      // A continuation byte without a lead (80 to BF), or a byte from F8 up, cannot start a
      // sequence.
      return false;
    }
    // The string ends in the middle of a sequence; without this test the loop below would read
    // past the end.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For E2 82 AC the lead leaves 0x2, the next byte
      // makes it 0x82 and the last one 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the sequence length: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80, and is rejected.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Local time to the second, so two calls within one second can give the same text; AsidePathLocked
// deals with that.
std::string Timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

// The mutex here guards path and opened, and is taken before the store's own. While opened is
// false, the next Shared() opens path, or DefaultPath() when path is empty.
struct SharedKeyValueStore {
  std::mutex mutex;
  std::filesystem::path path;
  bool opened = false;
  KeyValueStore store;
};

static SharedKeyValueStore& SharedSlot() {
  static SharedKeyValueStore slot;
  return slot;
}

KeyValueStore::KeyValueStore(const std::filesystem::path& file) { Open(file); }

// Discards what the store held without saving it.
void KeyValueStore::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  file_ = file;
  entries_.clear();
  mismatchWarned_.clear();
  // Cleared before LoadLocked, which raises it again when entries were skipped.
  dirty_ = false;
  LoadLocked();
}

// A closed store still accepts values in memory, but Save fails until Open gives it a file.
void KeyValueStore::Close() {
  std::lock_guard lock(mutex_);
  file_.clear();
  entries_.clear();
  mismatchWarned_.clear();
  dirty_ = false;
}

std::filesystem::path KeyValueStore::FilePath() const {
  std::lock_guard lock(mutex_);
  return file_;
}

std::filesystem::path KeyValueStore::AsidePathLocked() const {
  std::filesystem::path aside = file_;
  aside += ".damaged-" + Timestamp();
  // If the plain name is taken, "-1", "-2" and so on are tried until one is free, so an earlier
  // copy is not overwritten.
  for (int n = 1; FileUtil::Exists(aside); ++n) {
    aside = file_;
    aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
  }
  return aside;
}

void KeyValueStore::SetAsideLocked(std::string_view reason) {
  const std::filesystem::path aside = AsidePathLocked();
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::Error("Preferences file {} is damaged ({}) and could not be set aside: {}; starting empty", file_.string(),
               reason, ec.message());
    return;
  }
  Log::Warning("Preferences file {} is damaged ({}); moved it to {} and starting empty", file_.string(), reason,
               aside.string());
}

// A temporary file goes when it is older than kStaleTempAge or when the process named in it no
// longer exists. The age test also covers names without a readable pid and pids that were reused.
void KeyValueStore::RemoveStaleTempFilesLocked() const {
  // Temporary files of an atomic save are "<file>.tmp-<pid>-<n>"; one outlives its save only when the
  // process was killed between creating and renaming it.
  const std::string prefix = file_.filename().string() + ".tmp";
  const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  // increment clears ec when it succeeds, so an error on one entry inside the body does not end
  // the scan.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !it->is_regular_file(ec)) continue;
    bool stale = false;
    auto modified = std::filesystem::last_write_time(it->path(), ec);
    if (!ec && std::filesystem::file_time_type::clock::now() - modified > kStaleTempAge) stale = true;
    if (name.size() > prefix.size() + 1 && name[prefix.size()] == '-') {
      pid_t pid = 0;
      const char* first = name.data() + prefix.size() + 1;
      // For "prefs.tmp-4711-2" parsing starts after "prefs.tmp-" and stops at the next dash,
      // giving 4711.
      auto [ptr, perr] = std::from_chars(first, name.data() + name.size(), pid);
      // Signal 0 delivers nothing and only checks the process. Just ESRCH proves it is gone; EPERM
      // means it runs under another user.
      if (perr == std::errc() && ptr != first && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) stale = true;
    }
    if (!stale) continue;
    std::error_code rec;
    if (std::filesystem::remove(it->path(), rec))
      Log::Info("Removed {}, left by a save that was interrupted", it->path().string());
  }
}

// Expects entries_ to be empty. A missing file is the normal first run and leaves the store empty
// without a message.
void KeyValueStore::LoadLocked() {
  if (file_.empty()) return;
  RemoveStaleTempFilesLocked();
  if (!FileUtil::Exists(file_)) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) {
    // Moving a folder or device aside is not ours to do; saving will fail and say so.
    Log::Error("Preferences path {} is not a file; starting empty", file_.string());
    return;
  }
  const std::uintmax_t size = std::filesystem::file_size(file_, ec);
  // If the size cannot be read the limit is skipped, and ReadText below decides whether the file
  // is usable.
  if (!ec && size > kMaxFileBytes) {
    SetAsideLocked("too large: " + std::to_string(size) + " bytes");
    return;
  }
  std::string text;
  if (!FileUtil::ReadText(file_, text)) {
    SetAsideLocked("unreadable");
    return;
  }
  Json doc;
  std::string error;
  if (!TryParseJson(text, doc, error)) {
    SetAsideLocked("not valid JSON: " + error);
    return;
  }
  if (!doc.is_object()) {
    SetAsideLocked("not a JSON object");
    return;
  }
  bool skipped = false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Json& v = it.value();
    // This is true for unsigned numbers as well. 3000000000 arrives as unsigned, exceeds the int
    // maximum of 2147483647 and falls through to the skip below.
    if (v.is_number_integer()) {
      // Unsigned numbers above the int range and negative ones below it are both out of range.
      const bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                            : (v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                               v.get<int64_t>() <= std::numeric_limits<int>::max());
      if (fits) {
        entries_.insert_or_assign(it.key(), static_cast<int>(v.get<int64_t>()));
        continue;
      }
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      // Tested before the cast, since converting a double outside the float range is undefined.
      // 1e39 is finite but too large and gets skipped.
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        entries_.insert_or_assign(it.key(), static_cast<float>(d));
        continue;
      }
    } else if (v.is_string()) {
      entries_.insert_or_assign(it.key(), v.get<std::string>());
      continue;
    }
    // Reached by numbers out of range and by booleans, nulls, arrays and nested objects.
    skipped = true;
    Log::Warning("Skipping preference \"{}\" in {}: {} is not an int, float or string in range", it.key(),
                 file_.string(), v.type_name());
  }
  if (!skipped) return;
  // The next save rewrites the file without the skipped entries: keep the original beside it first. A
  // copy, so the good entries stay on disk even if that save never comes.
  const std::filesystem::path aside = AsidePathLocked();
  std::filesystem::copy_file(file_, aside, ec);
  if (ec) {
    Log::Error("Could not keep a copy of {} as {}: {}", file_.string(), aside.string(), ec.message());
    return;
  }
  Log::Warning("Kept the original of {} as {}; the next save drops the skipped entries", file_.string(),
               aside.string());
  // Lets SaveIfDirty rewrite the file even if no preference changes; until a save succeeds, each
  // load makes another copy. After a failed copy the early return leaves the flag clear.
  dirty_ = true;
}

void KeyValueStore::WarnTypeMismatchLocked(std::string_view key, const char* stored, const char* wanted) const {
  // emplace reports false for a key already in the set, so each key is logged once until the store
  // is opened or closed again.
  if (!mismatchWarned_.emplace(key).second) return;
  Log::Warning("Preference \"{}\" holds {} but is read as {}; using the default", key, stored, wanted);
}

// The stored type must match T exactly, with no conversion between numbers: a key written by
// SetInt and read by GetFloat gives the default and a warning.
template <class T>
T KeyValueStore::Get(std::string_view key, T defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  WarnTypeMismatchLocked(key, std::visit([](const auto& v) { return TypeName(v); }, it->second), TypeName(T{}));
  return defaultValue;
}

void KeyValueStore::Set(std::string_view key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Warning("Refusing preference key that is not valid UTF-8");
    return;
  }
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(std::string(key), std::move(value));
  // Raised even when the new value equals the old one.
  dirty_ = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity: they would be dumped as null, and the next load would skip the
  // entry.
  if (!std::isfinite(value)) {
    Log::Warning("Refusing non-finite value for preference \"{}\"", IsValidUtf8(key) ? key : "?");
    return;
  }
  Set(key, value);
}
float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(value)) {
    Log::Warning("Refusing value of preference \"{}\": not valid UTF-8", IsValidUtf8(key) ? key : "?");
    return;
  }
  Set(key, std::string(value));
}
// Does the work of Get without a std::string default, so defaultValue is copied only when it is
// returned.
std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(defaultValue);
  if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  WarnTypeMismatchLocked(key, std::visit([](const auto& v) { return TypeName(v); }, it->second), "a string");
  return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return entries_.find(key) != entries_.end();
}

// Deleting an absent key leaves dirty_ alone and so causes no needless save.
void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

std::string KeyValueStore::SerializeLocked() const {
  Json doc = Json::object();
  for (const auto& [key, value] : entries_)
    std::visit([&doc, &k = key](const auto& v) { doc[k] = v; }, value);  // clang 14 cannot capture a binding
  // Floats keep a decimal point in the dump, which is what tells them apart from ints on load.
  return doc.dump(2) + "\n";
}

// mutex_ stays held through the disk write, so no change can slip in between serialising and
// clearing dirty_. Other callers wait meanwhile.
bool KeyValueStore::Save() {
  std::lock_guard lock(mutex_);
  if (file_.empty()) {
    Log::Error("Cannot save preferences: the store has no file");
    ++failedSaves_;
    return false;
  }
  if (file_.has_parent_path() && !FileUtil::EnsureDirectory(file_.parent_path())) {
    Log::Error("Cannot save preferences to {}: the folder cannot be created", file_.string());
    ++failedSaves_;
    return false;
  }
  if (!FileUtil::WriteTextAtomic(file_, SerializeLocked())) {
    // dirty_ stays as it was, so SaveIfDirty tries again later. AtomicFile has already logged the
    // reason.
    ++failedSaves_;
    return false;
  }
  dirty_ = false;
  return true;
}

bool KeyValueStore::SaveIfDirty() {
  // The lock is released between the check and Save; a change made in that gap is simply saved
  // too.
  if (!IsDirty()) return true;
  return Save();
}

int KeyValueStore::failedSaves() const {
  std::lock_guard lock(mutex_);
  return failedSaves_;
}

bool KeyValueStore::IsDirty() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

// Creates the data folder as a side effect when it is missing.
std::filesystem::path KeyValueStore::DefaultPath() { return DataPaths::PersistentDataPath() / kFileName; }

// The reference stays valid because the slot is static, but SetSharedPath and ResetShared empty
// the store behind it. Call Shared() again afterwards to have the file opened.
KeyValueStore& KeyValueStore::Shared() {
  SharedKeyValueStore& s = SharedSlot();
  std::lock_guard lock(s.mutex);
  if (!s.opened) {
    s.store.Open(s.path.empty() ? DefaultPath() : s.path);
    s.opened = true;
  }
  return s.store;
}

void KeyValueStore::SetSharedPath(const std::filesystem::path& file) {
  SharedKeyValueStore& s = SharedSlot();
  std::lock_guard lock(s.mutex);
  if (s.opened && s.store.IsDirty())
    Log::Warning("Preferences at {} had unsaved changes; dropping them to open {}", s.store.FilePath().string(),
                 file.string());
  s.path = file;
  // Nothing is read here: the new file is opened by the next Shared() call.
  s.opened = false;
  s.store.Close();
}

// Returns to the default path, dropping unsaved changes without the warning SetSharedPath gives.
void KeyValueStore::ResetShared() {
  SharedKeyValueStore& s = SharedSlot();
  std::lock_guard lock(s.mutex);
  s.path.clear();
  s.opened = false;
  s.store.Close();
}

}  // namespace engine
