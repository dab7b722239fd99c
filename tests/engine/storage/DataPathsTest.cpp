/*
 * Checks which folder is chosen for saved data and for the cache, given an explicit path and
 * several environment variables. Tests point the variables into a temporary folder, so the outcome
 * does not hang on the machine's own settings. They also tell apart working out a path, which
 * creates nothing, from asking for the folder, which does.
 */
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include "StorageTestDir.h"

namespace {

using storage_test::ScopedEnv;
using storage_test::TempDir;

struct PathCase {
  const char* name;
  bool explicitSet;
  std::optional<std::string> env;  // CITYDRIVE_DATA_DIR, relative to the temp folder
  std::optional<std::string> xdg;  // XDG_DATA_HOME
  const char* expected;            // relative to the temp folder
};

class DataPathsPrecedence : public testing::TestWithParam<PathCase> {
 protected:
  // The explicit path is shared by the whole process, so it would leak into later tests if it were
  // not cleared, even after a failed one.
  void TearDown() override { engine::DataPaths::ClearPersistentDataPath(); }
};

TEST_P(DataPathsPrecedence, PicksTheStrongestSource) {
  const PathCase& c = GetParam();
  TempDir dir;
  const auto root = dir.path().string() + "/";
  // Moves absolute values into the temporary folder: "/env" becomes root + "env". Unset, empty and
  // relative values pass through unchanged, because those are the very cases under test.
  auto under = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
    if (!v || v->empty() || v->front() != '/') return v;
    return root + v->substr(1);
  };
  ScopedEnv home("HOME", root + "home");
  ScopedEnv env("CITYDRIVE_DATA_DIR", under(c.env));
  ScopedEnv xdg("XDG_DATA_HOME", under(c.xdg));
  if (c.explicitSet) engine::DataPaths::SetPersistentDataPath(dir.path() / "explicit");

  const auto expected = dir.path() / c.expected;
  EXPECT_EQ(engine::DataPaths::ResolvePersistentDataPath(), expected);
  // Has to stand before the PersistentDataPath call, which creates the folder.
  EXPECT_FALSE(std::filesystem::exists(expected));
  EXPECT_EQ(engine::DataPaths::PersistentDataPath(), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected));
}

// The explicit path and CITYDRIVE_DATA_DIR are used as they are, while the XDG and home folders
// get "citydrive" added. Case names may hold only letters and digits, as GoogleTest builds test
// names from them.
INSTANTIATE_TEST_SUITE_P(
    DataPaths, DataPathsPrecedence,
    testing::Values(PathCase{"ExplicitBeatsAll", true, "/env", "/xdg", "explicit"},
                    PathCase{"EnvBeatsXdg", false, "/env", "/xdg", "env"},
                    PathCase{"XdgBeatsHome", false, std::nullopt, "/xdg", "xdg/citydrive"},
                    PathCase{"HomeDefault", false, std::nullopt, std::nullopt, "home/.local/share/citydrive"},
                    PathCase{"EmptyVariablesCountAsUnset", false, "", "", "home/.local/share/citydrive"},
                    PathCase{"RelativeXdgIsIgnored", false, std::nullopt, "rel/xdg", "home/.local/share/citydrive"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataPaths, ClearingTheExplicitPathHandsBackToTheEnvironment) {
  TempDir dir;
  ScopedEnv env("CITYDRIVE_DATA_DIR", (dir.path() / "env").string());
  engine::DataPaths::SetPersistentDataPath(dir.path() / "explicit");
  engine::DataPaths::ClearPersistentDataPath();
  EXPECT_EQ(engine::DataPaths::ResolvePersistentDataPath(), dir.path() / "env");
}

TEST(DataPaths, TemporaryCacheFollowsXdgCacheHomeThenHome) {
  TempDir dir;
  ScopedEnv home("HOME", (dir.path() / "home").string());
  {
    ScopedEnv cache("XDG_CACHE_HOME", (dir.path() / "cache").string());
    EXPECT_EQ(engine::DataPaths::TemporaryCachePath(), dir.path() / "cache" / "citydrive");
  }
  ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
  const auto path = engine::DataPaths::TemporaryCachePath();
  EXPECT_EQ(path, dir.path() / "home" / ".cache" / "citydrive");
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
