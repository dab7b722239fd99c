/*
 * Plays sources through a back end and judges the result by numbers: most tests open the wave back
 * end, step the world in 0.05 s frames, close the back end and load the file it wrote. Closing
 * must come before loading, because the file gets its final name only then. Levels over a time
 * window show loudness, panning and damping, while sign changes show pitch. The last test skips
 * the world and hands the mixer one voice directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoftwareMixer.h"

using namespace audio_test;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Vector3;

namespace {

struct Stats {
  double rmsLeft = 0, rmsRight = 0;
  int crossings = 0;  // sign changes of both channels summed
};

// Covers the frames from `from` up to but not including `to`, both in seconds: at 8000 Hz, 0.05 to
// 0.5 is frames 400 to 3999. Only the end is clamped to the clip, and an empty window returns
// zeros. Channel 1 is read as well, so the mix must be stereo.
Stats Measure(const engine::AudioClip& mix, float from, float to) {
  Stats s;
  int a = static_cast<int>(from * static_cast<float>(mix.frequency()));
  int b = std::min(mix.samples(), static_cast<int>(to * static_cast<float>(mix.frequency())));
  for (int i = a; i < b; ++i) {
    s.rmsLeft += mix.Sample(i, 0) * mix.Sample(i, 0);
    s.rmsRight += mix.Sample(i, 1) * mix.Sample(i, 1);
    auto both = [&](int k) { return mix.Sample(k, 0) + mix.Sample(k, 1); };
    // The first frame has no predecessor inside the window, so it is not compared. Zero counts as
    // positive, which keeps pure silence at no crossings, and summing the sides lets a tone panned
    // to one of them still be counted.
    if (i > a && (both(i) >= 0) != (both(i - 1) >= 0)) ++s.crossings;
  }
  if (b > a) {
    s.rmsLeft = std::sqrt(s.rmsLeft / (b - a));
    s.rmsRight = std::sqrt(s.rmsRight / (b - a));
  }
  return s;
}

}  // namespace

class WaveMixTest : public AudioWorldTest {
 protected:
  AudioSystem& Wave(int rate = 8000) {
    auto& sys = world.GetOrAddSystem<AudioSystem>();
    engine::AudioBackendOptions o;
    o.wavePath = data.File("mix.wav");
    o.sampleRate = rate;
    EXPECT_TRUE(sys.UseBackend("wave", o));
    EXPECT_EQ(sys.backendName(), "wave");
    return sys;
  }
  // A failed load is only recorded here and the null pointer is returned, so callers assert on it
  // before they dereference the mix.
  std::shared_ptr<engine::AudioClip> Finish(AudioSystem& sys) {
    sys.CloseBackend();
    auto mix = engine::AudioClip::LoadWavFile(data.File("mix.wav"), "mix");
    EXPECT_TRUE(mix);
    return mix;
  }
  // The clip is set before Play, since changing it stops a playing source.
  AudioSource& Looping(const std::string& name, float hz, Vector3 at = Vector3()) {
    auto& obj = world.CreateObject(name);
    obj.transform().SetPosition(at);
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = Tone(name, hz, 1.0f);
    src.loop = true;
    src.Play();
    return src;
  }
};

TEST_F(WaveMixTest, PlayingSourceIsHeardAndPausedListenerIsSilent) {
  AudioSystem& sys = Wave();
  Looping("tone", 440);
  Frames(10, 0.05f);  // 0.5 s heard
  AudioListener::SetPause(true);
  Frames(10, 0.05f);  // 0.5 s paused
  auto mix = Finish(sys);
  ASSERT_TRUE(mix);
  EXPECT_EQ(mix->channels(), 2);
  EXPECT_NEAR(mix->length(), 1.0f, 0.01f);
  Stats heard = Measure(*mix, 0, 0.5f), paused = Measure(*mix, 0.5f, 1.0f);
  EXPECT_NEAR(heard.rmsLeft, 0.5 / std::sqrt(2.0), 0.02);  // the tone's own level: a flat source is not panned
  EXPECT_NEAR(heard.crossings, 2 * 440 * 0.5, 8);          // 440 Hz for half a second
  // Compared exactly: a paused listener must yield true zeros, not merely a low level.
  EXPECT_EQ(paused.rmsLeft, 0.0);
  EXPECT_EQ(paused.rmsRight, 0.0);
}

TEST_F(WaveMixTest, PitchAndPositionShapeTheMix) {
  AudioSystem& sys = Wave();
  world.CreateObject("ears").AddComponent<AudioListener>();
  auto& src = Looping("right", 440, Vector3(5, 0, 0));
  src.pitch = 2;
  src.spatialBlend = 1;
  src.minDistance = 10;  // inside the full-volume radius, only the panning differs
  src.dopplerLevel = 0;
  Frames(10, 0.05f);
  auto mix = Finish(sys);
  ASSERT_TRUE(mix);
  // The window leaves out the first 0.05 s step; the other 0.45 s at 880 Hz should give 792 sign
  // changes.
  Stats s = Measure(*mix, 0.05f, 0.5f);
  EXPECT_NEAR(s.crossings, 2 * 880 * 0.45, 10);  // two sign changes per cycle at twice the pitch
  EXPECT_GT(s.rmsRight, 0.3);
  EXPECT_LT(s.rmsLeft, 0.01);  // straight to the right
}

TEST_F(WaveMixTest, LowPassFilterDampsHighTones) {
  // At the default 8000 Hz a 4000 Hz sine would be sampled at its zero crossings and come out
  // almost silent, so clip and mix both run at 16000.
  AudioSystem& sys = Wave(16000);
  auto& obj = world.CreateObject("hiss");
  auto& src = obj.AddComponent<AudioSource>();
  src.clip = Tone("hiss", 4000, 1.0f, 16000);
  src.loop = true;
  src.Play();
  Frames(5, 0.05f);
  auto& filter = obj.AddComponent<engine::AudioLowPassFilter>();
  filter.cutoffFrequency = 500;
  Frames(5, 0.05f);
  auto mix = Finish(sys);
  ASSERT_TRUE(mix);
  // The filter arrives at 0.25 s, and the second window starts 0.05 s later to leave out the
  // changeover. The tone lies three octaves above the cutoff, where an ideal first-order filter
  // would still pass about an eighth, so the limit of a tenth demands a steeper one.
  double open = Measure(*mix, 0.05f, 0.25f).rmsLeft, damped = Measure(*mix, 0.3f, 0.5f).rmsLeft;
  EXPECT_GT(open, 0.3);
  EXPECT_LT(damped, open * 0.1);
}

TEST_F(WaveMixTest, BadBackEndsFallBackToNone) {
  auto& sys = world.GetOrAddSystem<AudioSystem>();
  EXPECT_FALSE(sys.UseBackend("speaker"));
  EXPECT_TRUE(log.Contains("speaker"));
  engine::AudioBackendOptions o;
  o.wavePath = data.File("no/such/folder/mix.wav");
  EXPECT_FALSE(sys.UseBackend("wave", o));
  // A refused back end must not stay selected under its own name.
  EXPECT_EQ(sys.backendName(), "none");
  EXPECT_TRUE(log.Contains("cannot be written"));
  o.wavePath.clear();
  EXPECT_FALSE(sys.UseBackend("wave", o));
}

TEST_F(WaveMixTest, FileAppearsOnlyWhenComplete) {
  AudioSystem& sys = Wave();
  Looping("tone", 440);
  Frames(2, 0.05f);
  EXPECT_FALSE(std::filesystem::exists(data.File("mix.wav")));
  sys.CloseBackend();
  EXPECT_TRUE(std::filesystem::exists(data.File("mix.wav")));
  EXPECT_FALSE(std::filesystem::exists(data.File("mix.wav.part")));
}

// OpenAL Soft's null driver stands in for a sound card, so the device path runs on any machine.
TEST_F(WaveMixTest, OpenAlBackEndPlaysOnTheNullDevice) {
  // Has to be set before the back end opens, because OpenAL Soft reads its driver list when it
  // initialises. The setting then lasts for the rest of the process.
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto& sys = world.GetOrAddSystem<AudioSystem>();
  ASSERT_TRUE(sys.UseBackend("openal"));
  EXPECT_EQ(sys.backendName(), "openal");
  auto& src = Looping("tone", 440, Vector3(3, 0, 0));
  src.spatialBlend = 1;
  world.CreateObject("filtered").AddComponent<engine::AudioLowPassFilter>();
  src.PlayOneShot(Tone("shot", 880, 0.1f));
  Frames(10, 0.05f);
  AudioListener::SetPause(true);
  Frames(2, 0.05f);
  AudioListener::SetPause(false);
  src.Stop();
  Frames(2, 0.05f);
  EXPECT_NEAR(src.time(), 0.0f, 1e-6);
  sys.CloseBackend();
  EXPECT_EQ(sys.backendName(), "none");
  // Nothing can be listened to here, so an error-free log is the evidence that the device calls
  // went through.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Audio"));
}

// Where a block starts decides the first frame it reads: wrapped into a loop from any start, held at the end
// of a clip that does not loop, and never a frame past the clip (a start a hair below zero wraps onto the end).
TEST(SoftwareMixer, BlockStartsWrapIntoTheClip) {
  auto clip = engine::AudioClip::Create("ramp", 1, 8000, {0.1f, 0.2f, 0.3f, 0.4f});
  ASSERT_TRUE(clip);
  struct Case {
    double start;
    bool loop;
    float first;
  };
  // Starts between two frames expect their blend: 4.25 wraps to 0.25 and gives 0.125, -13.5 wraps
  // to 2.5 and gives 0.35, and -0.5 blends the last frame with the first. Adding 4 to -1e-17
  // rounds to exactly 4.0, one past the last frame, hence the expected 0.
  const Case cases[] = {
      {1.5, true, 0.25f},   {-0.5, true, 0.25f},  {4.25, true, 0.125f}, {9.5, true, 0.25f},
      {-13.5, true, 0.35f}, {-1e-17, true, 0.0f}, {3.5, false, 0.4f},   {4.0, false, 0.0f},
  };
  for (const Case& c : cases) {
    // A new mixer for each case keeps anything remembered under voice id 1 from reaching the next.
    engine::SoftwareMixer mixer(8000);
    engine::AudioVoice v;
    v.id = 1;
    v.clip = clip;
    v.gain = 1;
    v.loop = c.loop;
    v.startFrame = c.start;
    std::vector<float> out(8, 0.0f);
    mixer.Mix(std::span(&v, 1), 4, out);
    EXPECT_NEAR(out[0], c.first, 1e-6) << "start " << c.start << " loop " << c.loop;
    EXPECT_EQ(out[0], out[1]) << "a flat mono voice is the same on both sides";
  }
}
