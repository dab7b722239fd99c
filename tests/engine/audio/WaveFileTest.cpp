// The WAV writers (a clip saved, a mix streamed) under a failing disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AudioTestSupport.h"
#include "engine/audio/WaveFileBackend.h"
#include "engine/storage/FileSizeLimit.h"  // tests/engine/storage

namespace {

// File names without their folder. Their order is whatever the directory iterator gives, which is
// harmless while the expected list holds a single name.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// A file that cannot be opened gives an empty string, so a vanished file differs from "old" just
// as an overwritten one does.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WriterCase {
  const char* name;
  std::function<void(const std::string& path)> write;
};

const WriterCase kWriters[] = {
    {"saved clip", [](const std::string& path) { audio_test::Tone("t", 440, 1.0f)->SaveWav(path); }},
    {"streamed mix",
     [](const std::string& path) {
       engine::WaveFileBackend mix(path, 8000);
       for (int i = 0; i < 10; ++i) mix.Submit({}, 0.1f);
       // Closed before the lambda returns, so that the checks on the file and its folder come
       // after the writer has finished.
       mix.Close();
     }},
};

// Past the limit the kernel signals the writer, which by default ends the whole game.
TEST(WaveFileDeathTest, WritersOverTheFileSizeLimitLogTheFileAndKeepTheOldOne) {
  for (const WriterCase& c : kWriters) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const std::string file = dir.File("out.wav");
    // Written before the limit is in force. The stream is a temporary, so its three bytes are
    // flushed and the file closed by the end of this statement.
    std::ofstream(file, std::ios::binary) << "old";
    storage_test::ExpectSurvivesFileSizeLimit(1024, [&] {
      engine::LogCapture log;
      c.write(file);
      // The folder listing catches a partly written side file left next to the old one, which the
      // content check alone would miss.
      return Slurp(file) == "old" && Names(dir.path()) == std::vector<std::string>{"out.wav"} &&
             log.Contains(engine::LogLevel::Error, file) && log.Contains("File too large");
    });
  }
}

}  // namespace
