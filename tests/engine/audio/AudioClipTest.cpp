/*
 * Checks how WAV bytes become an AudioClip and how clips load as assets. The first tests build
 * files in memory with the support helpers, pass them to LoadWav() and read samples back as floats
 * by frame and channel. Damaged input must give no clip and a reason. The AudioClipAssets tests
 * then go through files on disk, where failures appear in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"

using namespace audio_test;
using engine::AudioClip;

TEST(AudioClip, LoadsSixteenBitPcm) {
  // Four values in two channels make two frames, and samples() counts frames. 16384 / 32768 is
  // exactly 0.5, while 32767 / 32768 falls just short of 1, hence the tolerance on that check.
  auto bytes = Wav(1, 2, 22050, 16, Pcm16({0, 16384, -32768, 32767}));
  std::string why;
  auto clip = AudioClip::LoadWav(bytes, "stereo", &why);
  ASSERT_TRUE(clip) << why;
  EXPECT_EQ(clip->name(), "stereo");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f / 22050.0f);
  EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
  EXPECT_NEAR(clip->Sample(1, 1), 1.0f, 1e-4);
  EXPECT_EQ(clip->Sample(2, 0), 0.0f);  // past the end reads silence
}

TEST(AudioClip, DecodesEverySampleSize) {
  struct Case {
    uint16_t format, bits;
    std::vector<uint8_t> data;
    float expected;
  };
  // Eight-bit data is unsigned around 128, so 192 reads as (192 - 128) / 128 = 0.5; the wider
  // integers are signed and little-endian. Format 1 is PCM and 3 is IEEE float.
  std::vector<Case> cases = {
      {1, 8, {192}, 0.5f},
      {1, 24, {0x00, 0x00, 0xC0}, -0.5f},
      {1, 32, {0x00, 0x00, 0x00, 0x40}, 0.5f},
      {3, 32, {0x00, 0x00, 0x00, 0x3F}, 0.5f},  // 0.5f as IEEE float
      {3, 32, {0x00, 0x00, 0xC0, 0x7F}, 0.0f},  // NaN is read as silence
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::LoadWav(Wav(c.format, 1, 8000, c.bits, c.data), "x");
    ASSERT_TRUE(clip) << "format " << c.format << " bits " << c.bits;
    EXPECT_NEAR(clip->Sample(0, 0), c.expected, 1e-6) << "format " << c.format << " bits " << c.bits;
  }
}

TEST(AudioClip, RefusesMalformedFiles) {
  auto good = Wav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));
  // Overwrites a little-endian 32-bit size in a copy of the good file. In this layout offset 16
  // holds the fmt chunk's size and offset 40 the data chunk's.
  auto withSize = [&](size_t offset, uint32_t v) {
    auto b = good;
    for (int i = 0; i < 4; ++i) b[offset + static_cast<size_t>(i)] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each entry is meant to fail for its own reason: nine channels get 18 bytes, one whole frame,
  // so the channel count is what is wrong. A final argument to Wav() replaces the block size. The
  // near-maximum sizes would wrap if added to an offset in 32 bits and then pass a bounds check.
  std::vector<Case> cases = {
      {"empty", {}},
      {"not riff",
       [&] {
         auto b = good;
         b[0] = 'X';
         return b;
       }()},
      {"not wave",
       [&] {
         auto b = good;
         b[8] = 'X';
         return b;
       }()},
      {"adpcm", Wav(2, 1, 8000, 4, Pcm16({1, 2}), 1)},
      {"no channels", Wav(1, 0, 8000, 16, Pcm16({1, 2}), 2)},
      {"nine channels", Wav(1, 9, 8000, 16, std::vector<uint8_t>(18))},
      {"zero rate", Wav(1, 1, 0, 16, Pcm16({1, 2}))},
      {"12-bit", Wav(1, 1, 8000, 12, Pcm16({1, 2}), 2)},
      {"16-bit float", Wav(3, 1, 8000, 16, Pcm16({1, 2}))},
      {"block size lies", Wav(1, 2, 8000, 16, Pcm16({1, 2, 3, 4}), 2)},
      {"no frames", Wav(1, 1, 8000, 16, {})},
      {"data size past the end", withSize(40, 1000)},
      {"data size wraps", withSize(40, 0xFFFFFFFFu)},
      {"fmt size past the end", withSize(16, 0xFFFFFFF0u)},
      {"fmt too short", withSize(16, 8)},
      {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(AudioClip::LoadWav(c.bytes, "bad", &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(AudioClip, RefusesEveryTruncationWithoutReadingPastTheEnd) {
  auto good = Wav(1, 1, 8000, 16, Pcm16({100, 200, 300, 400, 500}));
  // Includes cuts inside the sample data: a clip is refused when its data is incomplete, not
  // shortened to what is there.
  for (size_t n = 0; n < good.size(); ++n) {
    // An exact-size copy so a sanitizer build sees any read beyond it.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(AudioClip::LoadWav(cut, "cut")) << "length " << n;
  }
  EXPECT_TRUE(AudioClip::LoadWav(good, "whole"));
}

TEST(AudioClip, SkipsUnknownChunksAndPadding) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put32(b, 0);  // a wrong RIFF size is tolerated; the chunks are what count
  Tag(b, "WAVE");
  Tag(b, "LIST");
  // The declared size leaves out the padding byte, so a reader that skips only 3 would start the
  // next chunk one byte early.
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
  auto fmt = Wav(1, 1, 8000, 16, Pcm16({7, 8}));
  // Drops the 12 bytes of RIFF, size and WAVE, leaving the fmt and data chunks to follow the
  // unknown one.
  b.insert(b.end(), fmt.begin() + 12, fmt.end());
  auto clip = AudioClip::LoadWav(b, "chunks");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 2);
}

TEST(AudioClip, CreateRefusesSizesThatDoNotMakeFrames) {
  engine::LogCapture cap;
  // Three values cannot fill whole frames of two channels.
  EXPECT_FALSE(AudioClip::Create("odd", 2, 8000, {0.1f, 0.2f, 0.3f}));
  EXPECT_FALSE(AudioClip::Create("rate", 1, 0, {0.1f}));
  EXPECT_TRUE(cap.Contains("odd"));
  auto clip = AudioClip::Create("ok", 1, 8000, {2.0f, -5.0f});
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Sample(0, 0), 1.0f);  // clamped to full scale
  EXPECT_EQ(clip->Sample(1, 0), -1.0f);
}

// A separate name is needed because googletest does not let TEST and TEST_F share one suite name.
class AudioClipAssets : public AudioWorldTest {};

TEST_F(AudioClipAssets, LoadsByNameAndRoundTripsThroughSave) {
  auto tone = Tone("beep", 440, 0.1f);
  // The folder has to exist before the clip is saved into it; the name "beep" is then looked up as
  // audio/beep.wav.
  std::filesystem::create_directories(assets.File("audio"));
  ASSERT_TRUE(tone->SaveWav(assets.File("audio/beep.wav")));
  auto clip = engine::Assets::Load<AudioClip>("beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->samples(), tone->samples());
  EXPECT_NEAR(clip->Sample(10, 0), tone->Sample(10, 0), 1e-4);
  EXPECT_EQ(engine::Assets::Load<AudioClip>("beep"), clip);  // cached
}

TEST_F(AudioClipAssets, MissingClipLogsOneLineAndYieldsNothing) {
  EXPECT_FALSE(engine::Assets::Load<AudioClip>("nowhere"));
  // The repeat must add nothing to the log, so one missing sound asked for often stays one line.
  EXPECT_FALSE(engine::Assets::Load<AudioClip>("nowhere"));
  EXPECT_EQ(log.Count("nowhere"), 1);
}

TEST_F(AudioClipAssets, DamagedFileIsRefusedWithItsReason) {
  // The data chunk claims far more bytes than the file has, in fact none follow. The loader's
  // reason must reach the log and not just a bare failure.
  WriteBytes("audio/broken.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 9, 9, 9, 9});
  EXPECT_FALSE(engine::Assets::Load<AudioClip>("broken"));
  EXPECT_TRUE(log.Contains("runs past the end"));
}
