/*
 * Gives each fuzz process a scratch folder named after its process id, plus helpers that write to
 * it and empty it. Init fills in the shared path the others build on, so it has to run first;
 * repeated calls do nothing more.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fuzz_support {
namespace {

std::string& ScratchPath() {
  static std::string path;
  return path;
}

void RemoveScratch() {
  std::error_code ec;
  if (!ScratchPath().empty()) std::filesystem::remove_all(ScratchPath(), ec);
}

}  // namespace

void Init() {
  static const bool done = [] {
    engine::Log::SetConsoleEnabled(false);
    std::error_code ec;
    ScratchPath() =
        (std::filesystem::temp_directory_path(ec) / ("citydrive-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(ScratchPath(), ec);
    // Registered after the path string is constructed, so at exit the folder is removed before the
    // string is destroyed.
    std::atexit(RemoveScratch);
    return true;
  }();
  (void)done;
}

const std::string& Scratch() { return ScratchPath(); }

std::string WriteScratch(const std::string& relative, std::span<const uint8_t> bytes) {
  const std::filesystem::path path = std::filesystem::path(ScratchPath()) / relative;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Truncation matters because targets reuse one file name: a shorter input must not keep the tail
  // of a longer one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

void ResetScratch() {
  RemoveScratch();
  std::error_code ec;
  std::filesystem::create_directories(ScratchPath(), ec);
}

std::string ShippedAssets() { return std::string(CITYDRIVE_SOURCE_DIR) + "/assets"; }

}  // namespace fuzz_support
