/*
 * Checks the typed preference store and the JSON file behind it: values and their types survive a
 * save and reload, and failed saves lose nothing. Damaged, oversized or partly unusable files are
 * set aside under another name instead of being overwritten. Tests often plant raw text on disk,
 * open a store on it and then look at the values, the log and the folder's listing together. The
 * last tests cover use from several threads and the store shared by the whole process.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "StorageTestDir.h"
#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/FileUtil.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using storage_test::ScopedEnv;
using storage_test::TempDir;

class KeyValueStoreTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.path() / "prefs.json"; }
  // Writes past the store, so a test can plant content that the store itself would never produce.
  // Binary mode keeps the bytes exactly as given.
  void WriteRaw(std::string_view text) const { std::ofstream(File(), std::ios::binary) << text; }
  std::string ReadRaw(const std::filesystem::path& p) const {
    std::string s;
    // The result is ignored: an unreadable file gives an empty string, and the caller's comparison
    // then fails.
    engine::FileUtil::ReadText(p, s);
    return s;
  }
  TempDir dir_;
};

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsThroughTheFile) {
  {
    KeyValueStore store(File());
    store.SetInt("coins", 1250);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetFloat("volume", 0.1f);
    store.SetFloat("whole", 3.0f);  // must stay a float although it has no fraction
    store.SetFloat("tiny", -1e-30f);
    store.SetString("name", "Driver");
    store.SetString("empty", "");
    store.SetString("玩家名称", "城市车手 🚗");
    store.SetInt("关卡", 7);
    store.SetString("quote\"and\\slash\n", "line1\nline2\t\"q\"");
    ASSERT_TRUE(store.Save());
  }
  // A second store on the same path, made after the first is gone, so everything read below has
  // come from disk.
  KeyValueStore loaded(File());
  EXPECT_EQ(loaded.GetInt("coins"), 1250);
  EXPECT_EQ(loaded.GetInt("min"), INT_MIN);
  EXPECT_EQ(loaded.GetInt("max"), INT_MAX);
  // Compared exactly on purpose: the text in the file needs enough digits to give back the same
  // float.
  EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
  EXPECT_EQ(loaded.GetFloat("whole"), 3.0f);
  // Getting the default back shows that 3.0 was reloaded as a float; had it been written as a
  // plain 3, it would now be an int.
  EXPECT_EQ(loaded.GetInt("whole", -1), -1);
  EXPECT_EQ(loaded.GetFloat("tiny"), -1e-30f);
  EXPECT_EQ(loaded.GetString("name"), "Driver");
  EXPECT_TRUE(loaded.HasKey("empty"));
  // A stored empty string counts as a value, so the default must not replace it.
  EXPECT_EQ(loaded.GetString("empty", "dflt"), "");
  EXPECT_EQ(loaded.GetString("玩家名称"), "城市车手 🚗");
  EXPECT_EQ(loaded.GetInt("关卡"), 7);
  EXPECT_EQ(loaded.GetString("quote\"and\\slash\n"), "line1\nline2\t\"q\"");
  EXPECT_FALSE(loaded.IsDirty());
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefault) {
  KeyValueStore store(File());
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "7");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // The defaults are -1, -1.0 and "d", so each row shows one real value and two defaults. Nothing
  // is converted: the string "7" does not read as the int 7.
  const Case expected[] = {{"i", 5, -1.0f, "d"}, {"f", -1, 2.5f, "d"}, {"s", -1, -1.0f, "7"}, {"none", -1, -1.0f, "d"}};
  // The first pass reads the values as they were set, the second as they were reloaded, since Open
  // at the end of a pass reads the file again.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : expected) {
      SCOPED_TRACE(std::string(c.key) + (pass ? " after reload" : ""));
      EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
      EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
      EXPECT_EQ(store.GetString(c.key, "d"), c.asString);
    }
    ASSERT_TRUE(store.Save());
    store.Open(File());
  }
  // Setting another type replaces the entry's type.
  store.SetFloat("i", 1.5f);
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetFloat("i"), 1.5f);
}

TEST_F(KeyValueStoreTest, HasKeyDeleteKeyAndDeleteAllPersist) {
  KeyValueStore store(File());
  store.SetInt("a", 1);
  store.SetString("b", "x");
  store.SetFloat("c", 1.0f);
  EXPECT_TRUE(store.HasKey("a"));
  // Keys are case-sensitive.
  EXPECT_FALSE(store.HasKey("A"));
  store.DeleteKey("a");
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasKey("a"));
  ASSERT_TRUE(store.Save());
  {
    KeyValueStore loaded(File());
    EXPECT_FALSE(loaded.HasKey("a"));
    EXPECT_TRUE(loaded.HasKey("b"));
    EXPECT_TRUE(loaded.HasKey("c"));
  }
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  // DeleteAll changes only what is in memory; the file still holds "b" and "c" until the save
  // below.
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.Save());
  KeyValueStore loaded(File());
  EXPECT_FALSE(loaded.HasKey("b"));
  EXPECT_FALSE(loaded.HasKey("c"));
}

TEST_F(KeyValueStoreTest, SaveIsAtomicAndSaveIfDirtyWritesOnlyChanges) {
  KeyValueStore store(File());
  // True here means that nothing is left to save, not that a file was written.
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_FALSE(std::filesystem::exists(File()));  // nothing changed, nothing written
  store.SetInt("k", 1);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(KeyValueStore(File()).GetInt("k"), 1);
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsTheOldFileAndStaysDirty) {
  KeyValueStore store(File());
  store.SetString("k", "old");
  ASSERT_TRUE(store.Save());
  const std::string before = ReadRaw(File());
  // Turn the folder's entry into something the rename cannot replace.
  const auto blocked = dir_.path() / "blocked";
  // The child makes prefs.json a folder that is not empty, and a file cannot be renamed over that.
  std::filesystem::create_directories(blocked / "prefs.json" / "child");
  KeyValueStore other(blocked / "prefs.json");
  other.SetString("k", "new");
  LogCapture log;
  EXPECT_FALSE(other.Save());
  // Staying dirty matters: SaveIfDirty will then try again later instead of taking the change as
  // saved.
  EXPECT_TRUE(other.IsDirty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, (blocked / "prefs.json").string()));
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "prefs.json" / "child"));
  EXPECT_EQ(ReadRaw(File()), before);

  // A store without a path still accepts values but has nowhere to save them.
  KeyValueStore unbound;
  unbound.SetInt("x", 1);
  EXPECT_FALSE(unbound.Save());
}

struct DamagedCase {
  const char* name;
  const char* content;
};

// Joins the store fixture with a parameter, so the tests below run once for each kind of damage.
class KeyValueStoreDamaged : public KeyValueStoreTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(KeyValueStoreDamaged, IsSetAsideWithAWarningAndTheStoreStartsEmpty) {
  const std::string content = GetParam().content;
  WriteRaw(content);
  // The capture must exist before the store, which loads the file and logs its warning while being
  // constructed.
  LogCapture log;
  KeyValueStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));
  EXPECT_FALSE(std::filesystem::exists(File()));
  auto names = dir_.Names();
  ASSERT_EQ(names.size(), 1u);
  // rfind with position 0 tests for a prefix; the rest of the name is left open.
  EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u) << names[0];
  EXPECT_EQ(ReadRaw(dir_.path() / names[0]), content);  // the user's data is kept for recovery

  // The store stays usable after the damage and saves under the original name again.
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(KeyValueStore(File()).GetInt("a"), 2);
}

// The array and the string are valid JSON, but the store needs an object at the top, so they count
// as damaged too.
INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreDamaged,
                         testing::Values(DamagedCase{"Truncated", "{\"a\": 1, \"b\""}, DamagedCase{"Empty", ""},
                                         DamagedCase{"Garbage", "\x01\x02not json"},
                                         DamagedCase{"ArrayAtTop", "[1, 2, 3]"}, DamagedCase{"StringAtTop", "\"a\""},
                                         DamagedCase{"InvalidUtf8", "{\"a\": \"\xff\xfe\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers are refused for their range: 3000000000 is above INT_MAX (2147483647), -3000000000
// is below INT_MIN, and 1e300 is far beyond the largest float, about 3.4e38. They are skipped like
// the wrong types, not clamped, and the good entries beside them still load.
TEST_F(KeyValueStoreTest, EntriesOfWrongTypesAreSkippedWithAWarningAndTheOriginalIsKept) {
  const std::string original = R"({"ok": 3, "f": 1.5, "s": "x", "arr": [1], "obj": {"a": 1}, "nul": null,
               "flag": true, "big": 3000000000, "small": -3000000000, "huge": 1e300})";
  WriteRaw(original);
  LogCapture log;
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("ok"), 3);
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
  EXPECT_EQ(store.GetString("s"), "x");
  for (const char* bad : {"arr", "obj", "nul", "flag", "big", "small", "huge"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(store.HasKey(bad));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + bad + "\""));
  }
  // The next save drops the skipped entries, so the file as it was is kept beside it first.
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.Save());
  auto names = dir_.Names();
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "prefs.json");
  EXPECT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u) << names[1];
  EXPECT_EQ(ReadRaw(dir_.path() / names[1]), original);
  // The warning names the copy, so a user can find the original from the log.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, names[1]));
  KeyValueStore reloaded(File());
  EXPECT_EQ(reloaded.GetInt("ok"), 3);
  EXPECT_EQ(reloaded.GetString("s"), "x");
}

// Three rounds of reads give one warning per key, so code that reads a preference every frame
// cannot flood the log.
TEST_F(KeyValueStoreTest, ReadingAnEntryAsAnotherTypeWarnsOncePerKey) {
  WriteRaw(R"({"Guide": "1", "rebinds": 5})");
  LogCapture log;
  KeyValueStore store(File());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store.GetInt("Guide", -1), -1);
    EXPECT_EQ(store.GetString("rebinds", "none"), "none");
  }
  EXPECT_EQ(log.Count("Preference \"Guide\" holds a string but is read as an int"), 1);
  EXPECT_EQ(log.Count("Preference \"rebinds\" holds an int but is read as a string"), 1);
  EXPECT_EQ(store.GetInt("rebinds"), 5);
}

TEST_F(KeyValueStoreTest, TempFilesLeftByAnInterruptedSaveAreRemovedAtLoad) {
  const auto stale = dir_.path() / "prefs.json.tmp-999999999-0";
  const auto old = dir_.path() / "prefs.json.tmp-1-3";
  // Carries this process's own id and a fresh timestamp, so neither a dead writer nor old age is a
  // reason to remove it.
  const auto fresh = dir_.path() / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-9");
  const auto other = dir_.path() / "other.json.tmp-999999999-0";
  for (const auto& p : {stale, old, fresh, other}) std::ofstream(p) << "{";
  // pid 1 is alive, but no save takes an hour.
  std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  WriteRaw(R"({"a": 1})");
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "a save in progress is left alone";
  EXPECT_TRUE(std::filesystem::exists(other)) << "only the store's own temporary files";
}

TEST_F(KeyValueStoreTest, AnOversizedFileIsSetAsideWithoutBeingRead) {
  WriteRaw(R"({"a": 1})");
  std::filesystem::resize_file(File(), 200u * 1024u * 1024u);  // sparse: costs no disk
  LogCapture log;
  KeyValueStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  // 200 * 1024 * 1024 = 209715200. The planted JSON at the front would have given "a", so the
  // missing key also shows that the content was not used.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "too large: 209715200 bytes"));
  EXPECT_FALSE(std::filesystem::exists(File()));
  auto names = dir_.Names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u);
}

TEST_F(KeyValueStoreTest, RefusesValuesThatCannotBeSaved) {
  KeyValueStore store(File());
  store.SetFloat("f", 1.0f);
  LogCapture log;
  // A refused value leaves the earlier one in place: "f" is still 1.0 afterwards. The four
  // refusals are two floats that JSON cannot express, a key and a string value.
  store.SetFloat("f", NAN);
  store.SetFloat("g", INFINITY);
  store.SetString("bad\xff", "v");
  store.SetString("s", "\xc0\xaf");  // overlong '/'
  EXPECT_EQ(log.Count("Refusing"), 4);
  EXPECT_EQ(store.GetFloat("f"), 1.0f);
  EXPECT_FALSE(store.HasKey("g"));
  EXPECT_FALSE(store.HasKey("s"));
  // Succeeds because the bad entries never got into the store; one of them inside would be in the
  // way of every later save.
  EXPECT_TRUE(store.Save());
}

// Each thread writes 200 keys of its own and saves at i = 0, 50, 100 and 150, so saves overlap
// with other threads' changes. The final save runs after the join and must contain everything; the
// last key of each thread stands for the rest.
TEST_F(KeyValueStoreTest, ConcurrentWritersLoseNothing) {
  KeyValueStore store(File());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 200; ++i) {
        store.SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
        if (i % 50 == 0) store.Save();
      }
    });
  for (auto& th : threads) th.join();
  ASSERT_TRUE(store.Save());
  KeyValueStore loaded(File());
  for (int t = 0; t < 4; ++t) EXPECT_EQ(loaded.GetInt("t" + std::to_string(t) + "_199", -1), 199);
}

TEST_F(KeyValueStoreTest, SharedStoreOpensLazilyAtTheSharedOrDefaultPath) {
  // The path is set before the first Shared() call, which is the one that opens the store.
  KeyValueStore::SetSharedPath(File());
  KeyValueStore& shared = KeyValueStore::Shared();
  shared.SetString("名字", "值");
  ASSERT_TRUE(shared.SaveIfDirty());
  KeyValueStore::ResetShared();
  EXPECT_FALSE(shared.HasKey("名字"));  // same object, forgotten until reopened

  ScopedEnv env("CITYDRIVE_DATA_DIR", (dir_.path() / "data").string());
  // Reopens the same object, so references taken before the reset stay valid. The reset also
  // dropped the path set above, which is why the default under CITYDRIVE_DATA_DIR applies now.
  EXPECT_EQ(&KeyValueStore::Shared(), &shared);
  EXPECT_EQ(shared.FilePath(), dir_.path() / "data" / "prefs.json");
  EXPECT_FALSE(shared.HasKey("名字"));

  KeyValueStore::SetSharedPath(File());
  // Pointed back at the first file, the store finds the value on disk: the reset had cleared only
  // memory.
  EXPECT_EQ(KeyValueStore::Shared().GetString("名字"), "值");
  // The shared store outlives this test, so it must not keep a path into a temporary folder that
  // is about to go.
  KeyValueStore::ResetShared();
}

}  // namespace
