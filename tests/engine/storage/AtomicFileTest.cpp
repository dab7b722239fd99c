/*
 * Checks that a file written in pieces appears under its real name only on commit, and that a
 * dropped or failed write leaves the old content in place. Tests compare the folder's listing as
 * well as the file's content, so a temporary file left behind is noticed too.
 */
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "StorageTestDir.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtil.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace {

using storage_test::TempDir;

std::string Slurp(const std::filesystem::path& p) {
  std::string s;
  EXPECT_TRUE(engine::FileUtil::ReadText(p, s));
  return s;
}

const std::vector<std::string> kOnlyTarget{"out.bin"};

TEST(AtomicFile, StreamedFileAppearsWithItsHeaderOnlyOnCommit) {
  TempDir dir;
  const auto file = dir.path() / "out.bin";
  engine::AtomicFile f(file);
  ASSERT_TRUE(f.ok());
  // The blank bytes hold the header's place until the body is written; WriteAt then fills them in
  // without moving the body, giving "1234" + "body".
  const uint8_t blank[4] = {0, 0, 0, 0}, size[4] = {'1', '2', '3', '4'};
  EXPECT_TRUE(f.Write(blank));
  EXPECT_TRUE(f.Write("body"));
  EXPECT_TRUE(f.WriteAt(0, size));
  EXPECT_FALSE(engine::FileUtil::Exists(file));
  EXPECT_TRUE(f.Commit());
  EXPECT_EQ(Slurp(file), "1234body");
  EXPECT_EQ(dir.Names(), kOnlyTarget);
  EXPECT_FALSE(f.Write("more")) << "a committed file takes nothing more";
}

TEST(AtomicFile, AbandonedOrUncommittedFilesLeaveTheOldContent) {
  TempDir dir;
  const auto file = dir.path() / "out.bin";
  ASSERT_TRUE(engine::AtomicFile::WriteAll(file, std::string_view("old")));
  engine::LogCapture log;
  {
    engine::AtomicFile f(file);
    EXPECT_TRUE(f.Write("half of the new"));
  }
  engine::AtomicFile g(file);
  EXPECT_TRUE(g.Write("new"));
  g.Abandon();
  EXPECT_FALSE(g.Commit());
  EXPECT_EQ(Slurp(file), "old");
  EXPECT_EQ(dir.Names(), kOnlyTarget);
  EXPECT_TRUE(log.lines().empty()) << "dropping a file on purpose is not an error";
}

TEST(AtomicFile, CommitRemovesTheTemporaryFilesOfKilledWritersOnly) {
  TempDir dir;
  const auto file = dir.path() / "out.bin";
  // A writer that was killed (no such process), one still running (this test's parent), another file's.
  const std::string dead = "out.bin.tmp-999999999-0", alive = "out.bin.tmp-" + std::to_string(::getppid()) + "-3",
                    other = "other.bin.tmp-999999999-0";
  for (const std::string& name : {dead, alive, other}) std::ofstream(dir.path() / name) << "half";
  ASSERT_TRUE(engine::AtomicFile::WriteAll(file, std::string_view("new")));
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  // Sorted, "ot" comes before "ou", and "out.bin" before the longer name that starts with it.
  EXPECT_EQ(names, (std::vector<std::string>{other, "out.bin", alive}));
}

TEST(AtomicFileDeathTest, StreamOverTheFileSizeLimitFailsOnceWithTheReason) {
  TempDir dir;
  const auto file = dir.path() / "out.bin";
  ASSERT_TRUE(engine::AtomicFile::WriteAll(file, std::string_view("old")));
  // The check runs in a child process and can report only through its result, hence one long
  // condition. 32 bytes fit under the limit of 64, the next 4096 do not, and from then on each
  // call fails without logging the path again.
  storage_test::ExpectSurvivesFileSizeLimit(64, [&] {
    engine::LogCapture log;
    engine::AtomicFile f(file);
    const bool first = f.Write(std::string(32, 'a'));
    const bool second = f.Write(std::string(4096, 'b'));
    const bool after = f.Write("c") || f.WriteAt(0, std::span<const uint8_t>()) || f.Commit();
    return first && !second && !after && Slurp(file) == "old" && dir.Names() == kOnlyTarget &&
           log.Count(file.string()) == 1 && log.Contains(engine::LogLevel::Error, "writing failed: File too large");
  });
}

}  // namespace
