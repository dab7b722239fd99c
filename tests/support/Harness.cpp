/*
 * Gives each test a data folder of its own, a quiet console and, where asked for, an empty assets
 * root, and puts the shared settings back afterwards.
 */
#include "Harness.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Assets.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, hence the writable buffer. On failure path_ stays empty and
  // the destructor removes nothing.
  if (char* p = mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string SourceAssets() {
  // The environment wins over the built-in path; an empty variable counts as unset.
  if (const char* env = std::getenv("CITYDRIVE_SOURCE_DIR"); env && *env) return std::string(env) + "/assets";
#ifdef CITYDRIVE_SOURCE_DIR
  return std::string(CITYDRIVE_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

WorldTest::WorldTest() {
  engine::Log::SetConsoleEnabled(false);
  setenv("CITYDRIVE_DATA_DIR", data.path().c_str(), 1);
}

WorldTest::~WorldTest() { engine::Log::SetConsoleEnabled(true); }

TempAssetsTest::TempAssetsTest() {
  engine::Assets::SetRoot(assets.path());
  // Templates cached from the previous root would otherwise still be served after the switch.
  engine::Assets::ClearCache();
}

TempAssetsTest::~TempAssetsTest() {
  engine::Assets::SetRoot(SourceAssets());
  engine::Assets::ClearCache();
}

}  // namespace testing_support
