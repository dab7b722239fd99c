#pragma once
// Reads and writes the one save file "/NAVO_SaveData.json" of the persistent data folder.
#include <cstdint>
#include <filesystem>

#include "city/Save/NAVO_SaveData.h"

class NAVO_SaveGameManager {
 public:
  // The record of the run; every load replaces it with what the file holds.
  static NAVO_SaveData saveData;

  // Writes the whole record atomically. A failed write logs, keeps the record in memory and makes loads keep
  // it too, until a later write succeeds.
  static bool Save();
  // Replaces the record with the file's, when the file exists, holds a readable record and no write is owed.
  // A damaged file is moved aside with a timestamp, so no later write can overwrite it.
  static void Load();
  // Back to a new record; the file is deleted.
  static void Delete();

  static std::filesystem::path FilePath();
  // Whether the record's volumes came from the file or the player, rather than from the record defaults.
  static bool audioVolumeKnown;
  static bool musicVolumeKnown;
  // Counts the writes and deletes of this run: while it stands still the record holds what was last read,
  // unless the file was changed from outside.
  static uint64_t changes() { return changes_; }

 private:
  static bool writeOwed_;
  static uint64_t changes_;
};
