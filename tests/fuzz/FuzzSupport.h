#pragma once
// Shared set-up of the fuzz targets: a quiet log, a scratch folder, and files written from the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz_support {

// Once per process: no console output (lines still reach captures) and a scratch folder.
void Init();
// A folder of this process below the system's temporary folder, created by Init.
const std::string& Scratch();
// Writes the input to `relative` below the scratch folder (folders created) and returns the full path.
std::string WriteScratch(const std::string& relative, std::span<const uint8_t> bytes);
// Removes and recreates the scratch folder, for loaders that leave files behind.
void ResetScratch();
// The source tree's assets folder.
std::string ShippedAssets();

}  // namespace fuzz_support
