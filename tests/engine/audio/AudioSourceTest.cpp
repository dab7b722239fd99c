#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

using namespace audio_test;
using engine::AudioListener;
using engine::AudioSource;
using engine::Vector3;

class AudioSourceTest : public AudioWorldTest {
 protected:
  AudioSource& MakeSource(const std::string& name, float seconds = 1.0f) {
    auto& src = world.CreateObject(name).AddComponent<AudioSource>();
    src.clip = Tone(name, 440, seconds);
    return src;
  }
};

TEST_F(AudioSourceTest, TimeAdvancesByPitchAndLoopsOrStops) {
  struct Case {
    float pitch;
    bool loop;
    int frames;  // of 0.25 s, with a 1 s clip
    float time;
    bool playing;
    float clipSeconds = 1;
  };
  const Case cases[] = {
      {1, false, 1, 0.25f, true},   {1, false, 3, 0.75f, true}, {1, false, 4, 0.0f, false},
      {1, true, 5, 0.25f, true},    {2, false, 1, 0.5f, true},  {2, false, 2, 0.0f, false},
      {0.5f, true, 6, 0.75f, true}, {-1, true, 1, 0.75f, true}, {0, false, 10, 0.0f, true},
      {2, true, 3, 0.5f, true},     {-3, true, 1, 0.25f, true},
      // A frame longer than the clip wraps by whole laps, forwards and backwards.
      {3, true, 1, 0.15f, true, 0.2f}, {-3, true, 1, 0.05f, true, 0.2f}, {3, true, 2, 0.1f, true, 0.2f},
  };
  for (const Case& c : cases) {
    auto& src = MakeSource("tone", c.clipSeconds);
    src.pitch = c.pitch;
    src.loop = c.loop;
    src.Play();
    Frames(c.frames, 0.25f);
    EXPECT_NEAR(src.time(), c.time, 1e-3) << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames
                                         << " clip " << c.clipSeconds;
    EXPECT_EQ(src.isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames;
    world.DestroyImmediate(&src.sceneObject());
  }
}

TEST_F(AudioSourceTest, StopPauseAndUnPause) {
  auto& src = MakeSource("tone");
  src.loop = true;
  src.Play();
  Frames(1, 0.25f);
  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  Frames(2, 0.25f);
  EXPECT_NEAR(src.time(), 0.25f, 1e-3);
  src.UnPause();
  Frames(1, 0.25f);
  EXPECT_NEAR(src.time(), 0.5f, 1e-3);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0f);
  // A time set while stopped is where Play starts.
  src.SetTime(0.5f);
  src.Play();
  EXPECT_NEAR(src.time(), 0.5f, 1e-3);
  EXPECT_EQ(src.timeSamples(), 4000);
}

TEST_F(AudioSourceTest, SwappingTheClipOrSwitchingOffStopsIt) {
  auto& src = MakeSource("tone");
  src.loop = true;
  src.Play();
  src.clip = Tone("other", 220, 1);
  EXPECT_FALSE(src.isPlaying());
  Frames(1);
  src.clip = nullptr;
  src.Play();  // nothing to play: silent, no failure
  EXPECT_FALSE(src.isPlaying());

  auto& again = MakeSource("again");
  again.loop = true;
  again.Play();
  again.sceneObject().SetActive(false);
  EXPECT_FALSE(again.isPlaying());
  again.Play();  // an inactive source cannot start
  EXPECT_FALSE(again.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverEnabled) {
  auto& obj = world.CreateObject("auto");
  obj.SetActive(false);
  auto& src = obj.AddComponent<AudioSource>();
  src.clip = Tone("auto", 440, 1);
  src.loop = true;
  obj.SetActive(true);
  EXPECT_TRUE(src.isPlaying());
  src.playOnAwake = false;
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndEnd) {
  auto& src = MakeSource("base");
  src.volume = 0.8f;
  src.PlayOneShot(Tone("shot", 880, 0.5f), 0.5f);
  src.PlayOneShot(nullptr);  // ignored
  EXPECT_EQ(src.oneShotCount(), 1);
  EXPECT_FALSE(src.isPlaying());
  Frames(1, 0.25f);
  auto* sys = world.GetSystem<engine::AudioSystem>();
  ASSERT_TRUE(sys);
  ASSERT_EQ(sys->voices().size(), 1u);
  EXPECT_NEAR(sys->voices()[0].gain, 0.4f, 1e-5);
  Frames(1, 0.25f);
  EXPECT_EQ(src.oneShotCount(), 0);
  src.PlayOneShot(Tone("shot", 880, 0.5f));
  src.Stop();
  EXPECT_EQ(src.oneShotCount(), 0);
}

TEST_F(AudioSourceTest, PlayClipAtPointUsesATemporaryObject) {
  AudioSource::PlayClipAtPoint(Tone("boom", 100, 0.5f), Vector3(3, 0, 4), 0.7f);
  engine::SceneObject* obj = world.Find("One shot audio");
  ASSERT_TRUE(obj);
  EXPECT_NEAR(obj->transform().position().x, 3.0f, 1e-5);
  auto* src = obj->GetComponent<AudioSource>();
  ASSERT_TRUE(src);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->spatialBlend, 1.0f);
  EXPECT_EQ(src->volume, 0.7f);
  Frames(3, 0.1f);
  EXPECT_TRUE(world.Find("One shot audio"));
  Frames(3, 0.1f);
  EXPECT_FALSE(world.Find("One shot audio"));
  AudioSource::PlayClipAtPoint(nullptr, Vector3(), 1);
  EXPECT_FALSE(world.Find("One shot audio"));
}

TEST_F(AudioSourceTest, RolloffByDistance) {
  auto& src = MakeSource("far");
  struct Case {
    AudioSource::RolloffMode mode;
    float blend, min, max, distance, gain;
  };
  using M = AudioSource::RolloffMode;
  const Case cases[] = {
      {M::Logarithmic, 1, 1, 500, 0.5f, 1.0f},   {M::Logarithmic, 1, 1, 500, 2, 0.5f},
      {M::Logarithmic, 1, 1, 500, 1000, 0.002f},  // held at the maximum distance's level
      {M::Logarithmic, 0.5f, 1, 500, 2, 0.75f},  {M::Logarithmic, 0, 1, 500, 100, 1.0f},
      {M::Linear, 1, 10, 110, 60, 0.5f},         {M::Linear, 1, 10, 110, 200, 0.0f},
      {M::Linear, 1, 10, 10, 20, 0.0f},        // empty range: no division by zero
      {M::Logarithmic, 1, 0, 50, 5, 0.0002f},  // a zero minimum acts as a tiny one, never 0/0
  };
  for (const Case& c : cases) {
    src.rolloffMode = c.mode;
    src.spatialBlend = c.blend;
    src.minDistance = c.min;
    src.maxDistance = c.max;
    EXPECT_NEAR(src.DistanceGain(c.distance), c.gain, 1e-4) << static_cast<int>(c.mode) << " at " << c.distance;
  }
  src.rolloffMode = M::Custom;
  src.spatialBlend = 1;
  src.maxDistance = 100;
  src.customRolloffCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  EXPECT_NEAR(src.DistanceGain(25), 0.75f, 1e-4);
}

TEST_F(AudioSourceTest, GainFollowsListenerMixerGroupAndDistance) {
  auto& ears = world.CreateObject("ears");
  ears.AddComponent<AudioListener>();
  ears.transform().SetPosition(Vector3(10, 0, 0));
  auto& src = MakeSource("engine");
  src.loop = true;
  src.volume = 0.8f;
  src.spatialBlend = 1;
  src.minDistance = 1;
  src.transform().SetPosition(Vector3(14, 0, 0));
  src.outputAudioMixerGroup = engine::AudioMixerGroup::Create("Car", 0.5f);
  src.Play();
  AudioListener::SetVolume(0.5f);
  Frames(1);
  EXPECT_NEAR(src.lastGain(), 0.8f * 0.5f * 0.5f * 0.25f, 1e-5);
  src.ignoreListenerVolume = true;
  src.mute = false;
  Frames(1);
  EXPECT_NEAR(src.lastGain(), 0.8f * 0.5f * 0.25f, 1e-5);
  src.mute = true;
  Frames(1);
  EXPECT_EQ(src.lastGain(), 0.0f);
  AudioListener::SetVolume(std::nanf(""));
  EXPECT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_TRUE(log.Contains("NaN"));
}

// A car's sounds sit two levels below its moving root: the mix must hear each from its world point as the
// hierarchy stands this frame, whatever the parents' rotation and scale, and under whichever parent it was
// moved to since the last frame.
TEST_F(AudioSourceTest, SpatialSourcesAreHeardFromTheirWorldPointUnderMovingParents) {
  auto& ears = world.CreateObject("ears");
  ears.AddComponent<AudioListener>();
  ears.transform().SetPosition(Vector3(1, 0, -2));
  ears.transform().SetRotation(engine::Quaternion::Euler(Vector3(0, 30, 0)));
  auto& car = world.CreateObject("car");
  auto& holder = car.CreateChild("sounds");
  auto& trailer = world.CreateObject("trailer");
  trailer.transform().SetPosition(Vector3(-6, 1, 4));
  trailer.transform().SetRotation(engine::Quaternion::Euler(Vector3(0, -60, 0)));
  auto& src = holder.CreateChild("engine").AddComponent<AudioSource>();
  src.clip = Tone("engine", 440, 1.0f);
  src.loop = true;
  src.spatialBlend = 1;
  src.dopplerLevel = 0;
  src.minDistance = 0.5f;
  src.rolloffMode = AudioSource::RolloffMode::Linear;
  src.maxDistance = 40;
  src.transform().SetLocalPosition(Vector3(0.3f, 0.5f, 1.7f));
  src.Play();
  auto* sys = world.GetSystem<engine::AudioSystem>();
  ASSERT_TRUE(sys);
  enum Under { kHolder, kTrailer, kNone };
  struct Case {
    Vector3 carAt, carEuler, holderAt, holderScale;
    Under under = kHolder;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{12, 0.5f, 7}, {0, 90, 0}, {0, 0, 0}, {1, 1, 1}},
      {{-5, 2, 3}, {10, -135, 5}, {0.2f, 0.1f, -0.4f}, {1, 1, 1}},
      {{3, 0, -9}, {0, 45, 0}, {1, 0, 0}, {2, 0.5f, 3}},
      {{3, 0, -9}, {0, 45, 0}, {1, 0, 0}, {2, 0.5f, 3}, kTrailer},
      {{3, 0, -9}, {0, 45, 0}, {1, 0, 0}, {2, 0.5f, 3}, kNone},
      {{-2, 0, 4}, {0, 10, 0}, {0, 0, 0}, {1, 1, 1}, kHolder},
      {{30, 0, 30}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},  // beyond the linear roll-off: silent
  };
  for (const Case& c : cases) {
    engine::Transform* parent = c.under == kHolder    ? &holder.transform()
                                : c.under == kTrailer ? &trailer.transform()
                                                      : nullptr;
    if (src.transform().parent() != parent) src.transform().SetParent(parent, false);
    car.transform().SetPosition(c.carAt);
    car.transform().SetRotation(engine::Quaternion::Euler(c.carEuler));
    holder.transform().SetLocalPosition(c.holderAt);
    holder.transform().SetLocalScale(c.holderScale);
    Frames(1);
    ASSERT_EQ(sys->voices().size(), 1u);
    const engine::AudioVoice& v = sys->voices()[0];
    const Vector3 offset = src.transform().position() - ears.transform().position();
    const float distance = offset.magnitude();
    EXPECT_EQ(v.gain, src.DistanceGain(distance)) << "car at " << c.carAt.x << ", " << c.carAt.z;
    const Vector3 expected = engine::Quaternion::Inverse(ears.transform().rotation()) * (offset / distance);
    EXPECT_NEAR(v.direction.x, expected.x, 1e-5f) << "car at " << c.carAt.x << ", " << c.carAt.z;
    EXPECT_NEAR(v.direction.z, expected.z, 1e-5f) << "car at " << c.carAt.x << ", " << c.carAt.z;
  }
  EXPECT_EQ(sys->voices()[0].gain, 0.0f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
  auto& held = MakeSource("held");
  auto& music = MakeSource("music");
  held.loop = music.loop = true;
  music.ignoreListenerPause = true;
  held.Play();
  music.Play();
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  Frames(2, 0.25f);
  EXPECT_EQ(held.time(), 0.0f);
  EXPECT_TRUE(held.isPlaying());  // still playing, just held
  EXPECT_EQ(held.lastGain(), 0.0f);
  EXPECT_NEAR(music.time(), 0.5f, 1e-3);
  EXPECT_GT(music.lastGain(), 0.0f);
  AudioListener::SetPause(false);
  Frames(1, 0.25f);
  EXPECT_NEAR(held.time(), 0.25f, 1e-3);
}

TEST_F(AudioSourceTest, MissingClipInDataLogsOnceAndPlaysNothing) {
  engine::Json j = {{"clip", "does_not_exist"}, {"loop", true}};
  auto& src = world.CreateObject("data").AddComponent<AudioSource>();
  engine::SerialContext ctx;
  engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, j, ctx);
  src.VisitFields(v);
  src.VisitFields(v);
  EXPECT_FALSE(src.clip);
  EXPECT_TRUE(src.loop);
  EXPECT_EQ(log.Count("does_not_exist"), 1);
  src.Play();
  Frames(1);
  EXPECT_FALSE(src.isPlaying());
}

// The mixer keeps a source's filters between frames: one added or removed while it plays must still count.
TEST_F(AudioSourceTest, FiltersAddedOrRemovedWhilePlayingShapeTheNextMix) {
  auto& src = MakeSource("engine");
  src.loop = true;
  src.Play();
  auto& sys = world.GetOrAddSystem<engine::AudioSystem>();
  auto cutoffs = [&] {
    EXPECT_EQ(sys.voices().size(), 1u);
    return sys.voices().empty() ? std::pair{-1.0f, -1.0f}
                                : std::pair{sys.voices()[0].lowPassCutoff, sys.voices()[0].highPassCutoff};
  };
  Frames(1);
  EXPECT_EQ(cutoffs(), (std::pair{0.0f, 0.0f}));
  auto& low = src.sceneObject().AddComponent<engine::AudioLowPassFilter>();
  low.cutoffFrequency = 800;
  Frames(1);
  EXPECT_EQ(cutoffs(), (std::pair{800.0f, 0.0f}));
  src.sceneObject().AddComponent<engine::AudioHighPassFilter>().cutoffFrequency = 200;
  world.DestroyImmediate(&low);
  Frames(1);
  EXPECT_EQ(cutoffs(), (std::pair{0.0f, 200.0f}));
  src.Stop();
  Frames(1);
  EXPECT_TRUE(sys.voices().empty());
  EXPECT_EQ(src.lastGain(), 0.0f);
  // A filter that came while the source was out of the mix, with frames in between, is heard once it plays.
  src.sceneObject().AddComponent<engine::AudioLowPassFilter>().cutoffFrequency = 900;
  Frames(2);
  src.Play();
  Frames(1);
  EXPECT_EQ(cutoffs(), (std::pair{900.0f, 200.0f}));
}

// Voice slots are reused from frame to frame: each frame's list holds exactly that frame's sounds, every
// field taken from its own source, and a clip no source plays any more is let go.
TEST_F(AudioSourceTest, ReusedVoicesCarryOnlyThisFramesSounds) {
  auto& a = MakeSource("a");
  auto& b = MakeSource("b");
  a.loop = true;
  a.volume = 0.5f;
  b.pitch = 2;
  a.Play();
  b.Play();
  b.PlayOneShot(Tone("shot", 880, 1.0f), 0.5f);
  auto& sys = world.GetOrAddSystem<engine::AudioSystem>();
  Frames(1);
  ASSERT_EQ(sys.voices().size(), 3u);
  EXPECT_EQ(sys.voices()[0].clip, a.clip);
  EXPECT_TRUE(sys.voices()[0].loop);
  EXPECT_NEAR(sys.voices()[0].gain, 0.5f, 1e-6f);
  EXPECT_EQ(sys.voices()[1].clip, b.clip);
  EXPECT_FALSE(sys.voices()[1].loop);
  EXPECT_EQ(sys.voices()[1].pitch, 2.0f);
  EXPECT_EQ(sys.voices()[2].clip->name(), "shot");
  EXPECT_NEAR(sys.voices()[2].gain, 0.5f, 1e-6f);

  // a goes: b's two voices move up into a's slots, with b's own fields.
  std::weak_ptr<engine::AudioClip> aClip = a.clip;
  a.clip.reset();
  world.DestroyImmediate(&a.sceneObject());
  Frames(1);
  ASSERT_EQ(sys.voices().size(), 2u);
  EXPECT_EQ(sys.voices()[0].clip, b.clip);
  EXPECT_FALSE(sys.voices()[0].loop);
  EXPECT_EQ(sys.voices()[0].pitch, 2.0f);
  EXPECT_EQ(sys.voices()[1].clip->name(), "shot");
  EXPECT_TRUE(aClip.expired()) << "a stopped clip is still held by the mixer";
  b.Stop();
  Frames(1);
  EXPECT_TRUE(sys.voices().empty());
}

// Voices are summed in the order the sources were registered, whichever starts first; a source that stops
// leaves the mix and reports no gain from the next one; switched off and on it counts as registered anew.
TEST_F(AudioSourceTest, VoicesFollowRegistrationOrderAcrossStartsStopsAndReEnables) {
  auto& a = MakeSource("a");
  auto& b = MakeSource("b");
  auto& c = MakeSource("c");
  for (AudioSource* s : {&a, &b, &c}) s->loop = true;
  auto& sys = world.GetOrAddSystem<engine::AudioSystem>();
  auto order = [&] {
    std::string names;
    for (const engine::AudioVoice& v : sys.voices()) names += v.clip->name();
    return names;
  };
  c.Play();
  Frames(1);
  a.Play();
  b.PlayOneShot(Tone("b", 300, 1.0f));
  Frames(1);
  EXPECT_EQ(order(), "abc");

  a.Stop();
  Frames(1);
  EXPECT_EQ(order(), "bc");
  EXPECT_EQ(a.lastGain(), 0.0f);
  EXPECT_GT(c.lastGain(), 0.0f);
  a.Play();
  Frames(1);
  EXPECT_EQ(order(), "abc");

  a.SetEnabled(false);  // stops it
  a.SetEnabled(true);   // plays on awake, now the newest
  Frames(1);
  EXPECT_EQ(order(), "bca");

  b.sceneObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(order(), "ca");
  world.DestroyImmediate(&c.sceneObject());
  Frames(1);
  EXPECT_EQ(order(), "a");
}

namespace {

// One frame's voice of a named source, every field but the id bit for bit.
std::string VoiceBits(const engine::AudioVoice& v) {
  auto bits = [](float f) { return std::to_string(std::bit_cast<uint32_t>(f)); };
  return (v.clip ? v.clip->name() : "-") + " " + std::to_string(std::bit_cast<uint64_t>(v.startFrame)) + " " +
         bits(v.pitch) + " " + bits(v.gain) + " " + bits(v.spatialBlend) + " " + bits(v.direction.x) + " " +
         bits(v.direction.y) + " " + bits(v.direction.z) + (v.loop ? " loop" : "") + (v.paused ? " paused" : "");
}

// Sources of one car: most under one holder at one local point, each with settings of its own, beside others
// elsewhere. `only` keeps one of them (by index), -1 all. The car drives and turns under a moving, turning
// listener; the result is each kept source's voices, frame by frame.
std::vector<std::vector<std::string>> HearCarSources(int only) {
  engine::World world;
  auto& ears = world.CreateObject("ears");
  ears.AddComponent<AudioListener>();
  auto& car = world.CreateObject("car");
  auto& holder = car.CreateChild("sounds");
  auto& trailer = world.CreateObject("trailer");
  using M = AudioSource::RolloffMode;
  struct Spec {
    const char* name;
    engine::Transform* parent;
    Vector3 at;
    M mode = M::Logarithmic;
    float minDistance = 10, blend = 1, doppler = 0.5f;
    float curveEnd = 0.2f;  // Custom: the gain at the far end
    bool blinks = false;    // heard every other frame, so it comes back with no measured speed
  };
  // Each differs from the one before it in one setting where that is what the mix must tell apart.
  const Vector3 engineAt{0, 0, 1.5f};
  engine::Transform* h = &holder.transform();
  const Spec specs[] = {
      {"base", h, engineAt},
      {"blinking", h, engineAt, M::Logarithmic, 10, 1, 0.5f, 0.2f, true},
      {"linear", h, engineAt, M::Linear},
      {"nearer", h, engineAt, M::Linear, 2},
      {"half flat", h, engineAt, M::Linear, 2, 0.3f},
      {"custom", h, engineAt, M::Custom, 2, 0.3f},
      {"custom other", h, engineAt, M::Custom, 2, 0.3f, 0.5f, 0.6f},
      {"no doppler", h, engineAt, M::Custom, 2, 0.3f, 0, 0.6f},
      {"exhaust", h, {0, -0.5f, -2}},
      {"base again", h, engineAt},
      {"trailer", &trailer.transform(), engineAt},
      {"loose", nullptr, engineAt},
  };
  std::vector<AudioSource*> sources;
  for (int i = 0; i < static_cast<int>(std::size(specs)); ++i) {
    if (only >= 0 && i != only) continue;
    const Spec& s = specs[i];
    auto& obj = s.parent ? s.parent->sceneObject().CreateChild(s.name) : world.CreateObject(s.name);
    obj.transform().SetLocalPosition(s.at);
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = Tone(s.name, 300, 0.5f);
    src.loop = true;
    src.rolloffMode = s.mode;
    src.customRolloffCurve = engine::AnimationCurve::Linear(0, 1, 1, s.curveEnd);
    src.minDistance = s.minDistance;
    src.maxDistance = 200;
    src.spatialBlend = s.blend;
    src.dopplerLevel = s.doppler;
    src.volume = s.blinks ? 0.0f : 1.0f;
    src.Play();
    sources.push_back(&src);
  }
  std::vector<std::vector<std::string>> frames;
  for (int f = 0; f < 40; ++f) {
    const float t = static_cast<float>(f);
    car.transform().SetPosition(Vector3(3 + 0.9f * t, 0.2f, 20 - 1.3f * t));
    car.transform().SetRotation(engine::Quaternion::Euler(Vector3(0, 7 * t, 0)));
    trailer.transform().SetPosition(Vector3(-4 + 0.5f * t, 0, 12));
    ears.transform().SetPosition(Vector3(0.4f * t, 1, -0.2f * t));
    ears.transform().SetRotation(engine::Quaternion::Euler(Vector3(0, -3 * t, 0)));
    for (AudioSource* s : sources)
      if (s->name() == "blinking") s->volume = f % 2 ? 1.0f : 0.0f;
    world.Run(1, 0.02f);
    auto& out = frames.emplace_back();
    for (const engine::AudioVoice& v : world.GetSystem<engine::AudioSystem>()->voices()) out.push_back(VoiceBits(v));
  }
  return frames;
}

}  // namespace

// The mix works out a point once for the sources of a car that share it: each must still be heard exactly as
// it is heard when it plays alone, whatever its roll-off, blend, doppler level or history.
TEST(AudioMix, SourcesSharingAPointSoundAsEachDoesAlone) {
  const auto all = HearCarSources(-1);
  ASSERT_EQ(all.size(), 40u);
  const size_t count = all[0].size();
  ASSERT_EQ(count, 12u);
  for (size_t i = 0; i < count; ++i) {
    const auto alone = HearCarSources(static_cast<int>(i));
    for (size_t f = 0; f < all.size(); ++f) {
      ASSERT_EQ(alone[f].size(), 1u);
      EXPECT_EQ(all[f][i], alone[f][0]) << "frame " << f;
    }
  }
}

// Settings out of range are clamped and non-finite ones count as zero, bit for bit as the voice carries them
// (a zero volume keeps its sign through to the silent voice's gain).
TEST_F(AudioSourceTest, OddVolumePitchAndBlendReachTheVoiceClamped) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float volume, pitch, blend;
    float gain, voicePitch, voiceBlend;
  };
  const Case cases[] = {
      {0.25f, 1.25f, 0.5f, 0.25f, 1.25f, 0.5f},
      {1.5f, 5, 2, 1, 3, 1},
      {-0.5f, -5, -1, 0, -3, 0},
      {nan, nan, nan, 0, 0, 0},
      {inf, inf, inf, 0, 0, 0},
      {-inf, -inf, -inf, 0, 0, 0},
      {-0.0f, -0.0f, 1, -0.0f, -0.0f, 1},
      {1, 3, 1, 1, 3, 1},
      {0, -3, 0, 0, -3, 0},
  };
  world.CreateObject("ears").AddComponent<AudioListener>();
  auto& src = MakeSource("odd");
  src.loop = true;
  src.dopplerLevel = 0;
  src.Play();
  auto* sys = world.GetSystem<engine::AudioSystem>();
  ASSERT_TRUE(sys);
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (const Case& c : cases) {
    src.volume = c.volume;
    src.pitch = c.pitch;
    src.spatialBlend = c.blend;
    Frames(1);
    ASSERT_EQ(sys->voices().size(), 1u);
    const engine::AudioVoice& v = sys->voices()[0];
    EXPECT_EQ(bits(v.gain), bits(c.gain)) << "volume " << c.volume;
    EXPECT_EQ(bits(v.pitch), bits(c.voicePitch)) << "pitch " << c.pitch;
    EXPECT_EQ(bits(v.spatialBlend), bits(c.voiceBlend)) << "blend " << c.blend;
  }
}
