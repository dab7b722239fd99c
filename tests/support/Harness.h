#pragma once
// Test harness: a fresh world, a fresh data folder and a capture of the log for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

// A temporary folder removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The assets folder of the source tree.
std::string SourceAssets();
// Writes `text` to `path`, creating folders.
void WriteFile(const std::string& path, const std::string& text);

class WorldTest : public ::testing::Test {
 protected:
  WorldTest();
  ~WorldTest() override;
  // Steps `frames` frames of `dt` seconds.
  void Frames(int frames, float dt = 0.02f) { world.Run(frames, dt); }
  void Seconds(float seconds, float dt = 0.02f) { world.Run(static_cast<int>(seconds / dt + 0.5f), dt); }

  TempDir data;
  engine::LogCapture log;
  engine::World world;
};

// A world test whose assets folder is a fresh temporary one; the shipped folder is back afterwards.
class TempAssetsTest : public WorldTest {
 protected:
  TempAssetsTest();
  ~TempAssetsTest() override;

  TempDir assets;
};

}  // namespace testing_support
