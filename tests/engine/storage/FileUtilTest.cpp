#include "engine/storage/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "StorageTestDir.h"
#include "engine/core/Log.h"

namespace {

using storage_test::TempDir;

std::string Slurp(const std::filesystem::path& p) {
  std::string s;
  EXPECT_TRUE(engine::FileUtil::ReadText(p, s));
  return s;
}

// Makes writes past `bytes` fail with EFBIG, which works even where permissions do not bind (root).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(FileUtil, AtomicWriteReplacesContentAndLeavesNoTempFile) {
  TempDir dir;
  const auto file = dir.path() / "save.json";
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, "old"));
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, "新的内容"));
  EXPECT_EQ(Slurp(file), "新的内容");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"});
}

TEST(FileUtil, FailedWriteKeepsOldContentRemovesTempAndNamesPath) {
  TempDir dir;
  const auto file = dir.path() / "save.json";
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, "old content"));
  engine::LogCapture log;
  {
    FileSizeLimit limit(4);
    EXPECT_FALSE(engine::FileUtil::WriteTextAtomic(file, std::string(4096, 'x')));
  }
  EXPECT_EQ(Slurp(file), "old content");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));
}

TEST(FileUtil, WriteOverAFolderOrIntoAMissingFolderFails) {
  TempDir dir;
  const auto folder = dir.path() / "taken";
  std::filesystem::create_directory(folder);
  engine::LogCapture log;
  EXPECT_FALSE(engine::FileUtil::WriteTextAtomic(folder, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, folder.string()));

  EXPECT_FALSE(engine::FileUtil::WriteTextAtomic(dir.path() / "missing" / "a.txt", "x"));
  EXPECT_FALSE(engine::FileUtil::WriteTextAtomic("", "x"));
}

TEST(FileUtil, ReadDeleteAndEnsureDirectoryReportMissingPaths) {
  TempDir dir;
  std::string out = "untouched";
  EXPECT_FALSE(engine::FileUtil::ReadText(dir.path() / "nope", out));
  EXPECT_FALSE(engine::FileUtil::ReadText(dir.path(), out));
  EXPECT_EQ(out, "untouched");

  const auto file = dir.path() / "f.txt";
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, ""));
  EXPECT_TRUE(engine::FileUtil::ReadText(file, out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(engine::FileUtil::Exists(file));
  EXPECT_TRUE(engine::FileUtil::Delete(file));
  EXPECT_FALSE(engine::FileUtil::Exists(file));
  EXPECT_TRUE(engine::FileUtil::Delete(file));  // already gone

  const auto nested = dir.path() / "a" / "b" / "c";
  EXPECT_TRUE(engine::FileUtil::EnsureDirectory(nested));
  EXPECT_TRUE(engine::FileUtil::EnsureDirectory(nested));
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(dir.path() / "plain", "x"));
  EXPECT_FALSE(engine::FileUtil::EnsureDirectory(dir.path() / "plain"));
}

}  // namespace
