/*
 * Keeps the player's profile in memory and mirrors it to a JSON file. Save writes the whole
 * record, Load replaces it only after the file has been parsed and checked, and Delete returns it
 * to defaults. After a failed write, writeOwed_ marks the memory copy as the newer one, and Load
 * leaves it alone until a Save succeeds or Delete clears the mark. Text that is not a JSON object
 * is moved aside, not overwritten.
 */
#include "city/Save/NAVO_SaveGameManager.h"
#include "engine/core/JsonParse.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/FileUtil.h"

NAVO_SaveData NAVO_SaveGameManager::saveData;
// Tells whether the loaded file had the key at all, which the volume alone cannot show, since a
// default looks like a saved value.
bool NAVO_SaveGameManager::audioVolumeKnown = false;
bool NAVO_SaveGameManager::musicVolumeKnown = false;
bool NAVO_SaveGameManager::writeOwed_ = false;
// Goes up on each Save and Delete, failed writes included, so a differing value means the record
// may have changed.
uint64_t NAVO_SaveGameManager::changes_ = 0;

namespace {

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

void SetAside(const std::filesystem::path& file, const std::string& reason) {
  std::filesystem::path aside = file;
  aside += ".damaged-" + Timestamp();
  // Two damaged files within one second would get the same name, and a rename can replace an
  // existing file, so a number is added until the name is free.
  for (int n = 1; engine::FileUtil::Exists(aside); ++n) {
    aside = file;
    aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    engine::Log::Error("Save file {} is damaged ({}) and could not be set aside: {}; keeping the profile in memory",
                       file.string(), reason, ec.message());
    return;
  }
  engine::Log::Warning("Save file {} is damaged ({}); moved it to {} and keeping the profile in memory", file.string(),
                       reason, aside.string());
}

float CheckedVolume(float v, const char* key, const std::filesystem::path& file) {
  if (std::isfinite(v) && v >= 0 && v <= 1) return v;
  // 1.5 becomes 1 and -0.2 becomes 0, while NaN and the infinities become 1, as clamping cannot
  // repair a NaN.
  float fixed = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
  engine::Log::Warning("Save file {}: {} {} is outside 0..1; using {}", file.string(), key, v, fixed);
  return fixed;
}

// A file that holds text which is not one JSON object; missing and empty files are not damaged.
bool IsDamaged(const std::filesystem::path& file) {
  std::string text;
  if (!engine::FileUtil::ReadText(file, text) || text.empty()) return false;
  engine::Json j;
  std::string error;
  return !engine::TryParseJson(text, j, error) || !j.is_object();
}

}  // namespace

std::filesystem::path NAVO_SaveGameManager::FilePath() {
  return engine::DataPaths::PersistentDataPath() / "NAVO_SaveData.json";
}

bool NAVO_SaveGameManager::Save() {
  ++changes_;  // the record changed, whether or not the file takes it
  engine::SerialContext ctx;
  engine::Json j = engine::FieldIO<NAVO_SaveData>::Write(saveData, ctx);
  std::filesystem::path file = FilePath();
  // A damaged file is never overwritten: it is moved aside first, and when that fails nothing is written.
  if (IsDamaged(file)) {
    SetAside(file, "not a JSON object");
    // SetAside returns nothing, so a file still in place is the sign that the move failed.
    if (engine::FileUtil::Exists(file)) {
      writeOwed_ = true;
      return false;
    }
  }
  if (!engine::FileUtil::WriteTextAtomic(file, j.dump(2))) {
    engine::Log::Error(
        "Could not write the save file {}; the profile stays in memory and is written with the "
        "next change",
        file.string());
    writeOwed_ = true;
    return false;
  }
  writeOwed_ = false;
  return true;
}

void NAVO_SaveGameManager::Load() {
  if (writeOwed_) return;  // the file is older than the record
  std::filesystem::path file = FilePath();
  std::string text;
  // A missing or empty file leaves the current profile and both volume flags untouched, as does a
  // damaged one below.
  if (!engine::FileUtil::ReadText(file, text) || text.empty()) return;
  engine::Json j;
  std::string error;
  const bool parsed = engine::TryParseJson(text, j, error);
  if (!parsed || !j.is_object()) {
    SetAside(file, parsed ? "not a JSON object" : "not valid JSON");
    return;
  }
  // Reading into a separate record keeps saveData whole until the last line of this method.
  NAVO_SaveData fresh;
  engine::SerialContext ctx;
  ctx.file = file.string();
  engine::FieldIO<NAVO_SaveData>::Read(j, fresh, ctx);
  // Duplicates would break unlocking and locking by value.
  std::vector<int> owned;
  // The first of each value stays and the order holds: 3, 1, 3 becomes 3, 1.
  for (int v : fresh.ownedVehicles)
    if (std::find(owned.begin(), owned.end(), v) == owned.end()) owned.push_back(v);
  fresh.ownedVehicles = std::move(owned);
  fresh.audioVolume = CheckedVolume(fresh.audioVolume, "audioVolume", file);
  fresh.musicVolume = CheckedVolume(fresh.musicVolume, "musicVolume", file);
  audioVolumeKnown = j.contains("audioVolume");
  musicVolumeKnown = j.contains("musicVolume");
  saveData = std::move(fresh);
}

void NAVO_SaveGameManager::Delete() {
  ++changes_;
  saveData = NAVO_SaveData{};
  // Nothing is owed for the discarded profile, so Load may read the file again.
  writeOwed_ = false;
  audioVolumeKnown = musicVolumeKnown = false;
  std::filesystem::path file = FilePath();
  if (engine::FileUtil::Exists(file) && !engine::FileUtil::Delete(file))
    engine::Log::Error("Could not delete the save file {}", file.string());
}
