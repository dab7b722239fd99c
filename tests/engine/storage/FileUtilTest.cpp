/*
 * Checks the small file helpers on real files in a temporary folder: whole-file atomic writes,
 * reads, deletes and folder creation. Much of it is about failure, where a call must return false,
 * leave existing data alone and clean up its temporary file.
 */
#include "engine/storage/FileUtil.h"

#include <gtest/gtest.h>
#include <fstream>

#include "FileSizeLimit.h"
#include "StorageTestDir.h"
#include "engine/core/Log.h"

namespace {

using storage_test::TempDir;

std::string Slurp(const std::filesystem::path& p) {
  std::string s;
  EXPECT_TRUE(engine::FileUtil::ReadText(p, s));
  return s;
}

TEST(FileUtil, AtomicWriteReplacesContentAndLeavesNoTempFile) {
  TempDir dir;
  const auto file = dir.path() / "save.json";
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, "old"));
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, "新的内容"));
  EXPECT_EQ(Slurp(file), "新的内容");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"});
}

// Past the limit the kernel signals the writer, which by default ends the whole game.
TEST(FileUtilDeathTest, WriteOverTheFileSizeLimitFailsWithALogLineAndKeepsTheOldFile) {
  TempDir dir;
  const auto file = dir.path() / "save.json";
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, "old content"));
  // The 11 bytes of old content are within the limit of 64 and the 4096 new ones are not. The
  // write has to fail with an error that names the file, not end the process.
  storage_test::ExpectSurvivesFileSizeLimit(64, [&] {
    engine::LogCapture log;
    const bool wrote = engine::FileUtil::WriteTextAtomic(file, std::string(4096, 'x'));
    return !wrote && Slurp(file) == "old content" && dir.Names() == std::vector<std::string>{"save.json"} &&
           log.Contains(engine::LogLevel::Error, file.string()) && log.Contains("File too large");
  });
}

TEST(FileUtil, WriteOverAFolderOrIntoAMissingFolderFails) {
  TempDir dir;
  const auto folder = dir.path() / "taken";
  std::filesystem::create_directory(folder);
  engine::LogCapture log;
  EXPECT_FALSE(engine::FileUtil::WriteTextAtomic(folder, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The folder alone in the listing shows that the failed write removed its temporary file.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, folder.string()));

  // A missing parent folder is not created on the way; callers need EnsureDirectory first.
  EXPECT_FALSE(engine::FileUtil::WriteTextAtomic(dir.path() / "missing" / "a.txt", "x"));
  EXPECT_FALSE(engine::FileUtil::WriteTextAtomic("", "x"));
}

TEST(FileUtil, ReadDeleteAndEnsureDirectoryReportMissingPaths) {
  TempDir dir;
  std::string out = "untouched";
  EXPECT_FALSE(engine::FileUtil::ReadText(dir.path() / "nope", out));
  EXPECT_FALSE(engine::FileUtil::ReadText(dir.path(), out));
  // A failed read does not touch the output, so a caller may put a fallback in it beforehand.
  EXPECT_EQ(out, "untouched");

  const auto file = dir.path() / "f.txt";
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(file, ""));
  // An empty file is a successful read that clears the output; the return value is what tells it
  // from a missing one.
  EXPECT_TRUE(engine::FileUtil::ReadText(file, out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(engine::FileUtil::Exists(file));
  EXPECT_TRUE(engine::FileUtil::Delete(file));
  EXPECT_FALSE(engine::FileUtil::Exists(file));
  // Success means that the file is not there afterwards, so deleting twice is fine.
  EXPECT_TRUE(engine::FileUtil::Delete(file));  // already gone

  const auto nested = dir.path() / "a" / "b" / "c";
  EXPECT_TRUE(engine::FileUtil::EnsureDirectory(nested));
  EXPECT_TRUE(engine::FileUtil::EnsureDirectory(nested));
  ASSERT_TRUE(engine::FileUtil::WriteTextAtomic(dir.path() / "plain", "x"));
  // A plain file already sitting at the path is a failure, unlike a folder that already exists.
  EXPECT_FALSE(engine::FileUtil::EnsureDirectory(dir.path() / "plain"));
}

}  // namespace
