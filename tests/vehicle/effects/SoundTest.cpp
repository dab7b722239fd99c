// The audio source factory and the car's sounds: the engine layers' crossfade, the other groups' figures,
// and a drive heard through the software mixer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>

#include "../VekoTestCar.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "support/Harness.h"
#include "vehicle/Audio/VEKO_Audio.h"
#include "vehicle/Audio/VEKO_AudioSource.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

namespace {

std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float hz, float seconds = 1, int rate = 8000) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
  return engine::AudioClip::Create(name, 1, rate, std::move(s));
}

// The default engine layers a designer starts from.
std::vector<VEKO_Audio::EngineSound> DefaultLayers() {
  struct L {
    float lo, hi, vol;
    const char* name;
  };
  std::vector<VEKO_Audio::EngineSound> out;
  for (L l : {L{0, 3000, 0.55f, "low"}, L{2000, 6000, 0.65f, "med"}, L{6000, 8000, 0.75f, "high"},
              L{0, 800, 0.75f, "idle"}}) {
    VEKO_Audio::EngineSound s;
    s.audioClipOn = Tone(std::string(l.name) + "_on", 200);
    s.audioClipOff = Tone(std::string(l.name) + "_off", 150);
    s.minPitch = 0.85f;
    s.maxPitch = 1.65f;
    s.minRPM = l.lo;
    s.maxRPM = l.hi;
    s.maxVolume = l.vol;
    out.push_back(s);
  }
  return out;
}

// A hub with a sound part and an engine part held still, so the test sets rpm and fuel itself.
struct SoundCar {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Engine* engine = nullptr;
  VEKO_Audio* audio = nullptr;
  SoundCar() {
    car = &MakeHub(t.world, "Car");
    engine = &AddPart<VEKO_Engine>(car->sceneObject(), "Engine");
    engine->SetEnabled(false);
    audio = &AddPart<VEKO_Audio>(car->sceneObject(), "Audio");
    audio->engineSounds = DefaultLayers();
    t.Frames(1);
  }
  // One frame at the given engine state (the hub copies it from the engine in its step).
  void At(float rpm, float fuel) {
    engine->engineRPM = rpm;
    engine->fuelInput = fuel;
    t.Frames(1);
    car->engineRPM = rpm;
    car->fuelInput_V = fuel;
    car->maxEngineRPM = 8000;
    audio->Update();
  }
};

}  // namespace

TEST(AudioSourceFactory, OneHolderPerObjectAndTheHouseSettings) {
  VekoWorld t;
  auto& go = t.world.CreateObject("Carrier");
  go.transform().SetPosition({1, 2, 3});
  auto clip = Tone("c", 300);
  engine::AudioSource* flat = VEKO_AudioSource::NewAudioSource(go, "Flat", 0, 0, 0.4f, clip, true, false, false);
  engine::AudioSource* spatial =
      VEKO_AudioSource::NewAudioSource(nullptr, go, "Spatial", 0, 50, 1, clip, false, true, false);
  ASSERT_TRUE(flat && spatial);
  int holders = 0;
  for (size_t i = 0; i < go.childCount(); ++i)
    holders += go.transform().GetChild(static_cast<int>(i))->sceneObject().name() == "All Audio Sources";
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(go.transform().GetChild(0)->childCount(), 2);
  EXPECT_EQ(flat->spatialBlend, 0);
  EXPECT_EQ(spatial->spatialBlend, 1);
  EXPECT_FALSE(flat->isPlaying());
  EXPECT_FALSE(flat->playOnAwake);
  EXPECT_TRUE(spatial->isPlaying());
  EXPECT_FLOAT_EQ(flat->dopplerLevel, 0.5f);
  EXPECT_EQ(flat->rolloffMode, engine::AudioSource::RolloffMode::Logarithmic);
  EXPECT_EQ(flat->transform().position(), (engine::Vector3{1, 2, 3}));

  VEKO_AudioSource::NewHighPassFilter(flat, 5000, 1);
  auto* hp = flat->sceneObject().GetComponent<engine::AudioHighPassFilter>();
  ASSERT_TRUE(hp);
  EXPECT_FLOAT_EQ(hp->cutoffFrequency, 5000);
  EXPECT_FLOAT_EQ(hp->resonanceQ, 1);
  VEKO_AudioSource::NewHighPassFilter(nullptr, 5000, 1);  // nothing, no crash
}

TEST(AudioSourceFactory, FireAndForgetSourcesRemoveThemselves) {
  VekoWorld t;
  auto& go = t.world.CreateObject("Carrier");
  engine::Ref<engine::AudioSource> timed(
      VEKO_AudioSource::NewAudioSource(go, "Timed", 1, 10, 1, Tone("t", 300, 2.5f), false, true, true));
  engine::Ref<engine::AudioSource> silent(
      VEKO_AudioSource::NewAudioSource(go, "Silent", 1, 10, 1, nullptr, false, true, true));
  t.Frames(1);
  EXPECT_FALSE(silent);
  EXPECT_TRUE(timed);
  t.Frames(100);  // 2 s
  EXPECT_TRUE(timed);
  t.Frames(30);
  EXPECT_FALSE(timed);
}

// The worked example: 1000 rpm of 8000, full throttle.
TEST(EngineSound, LayersAt1000RpmFullThrottle) {
  SoundCar c;
  c.At(1000, 1);
  const auto& L = c.audio->engineSounds;
  ASSERT_EQ(L.size(), 4u);
  const float expected[] = {0.55f / 3, 0, 0, 0.5625f};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(L[i].audioSourceOn && L[i].audioSourceOff);
    EXPECT_NEAR(L[i].audioSourceOn->pitch, 0.95f, 1e-5f);
    EXPECT_NEAR(L[i].audioSourceOff->pitch, 0.95f, 1e-5f);
    EXPECT_NEAR(L[i].audioSourceOn->volume, expected[i], 1e-4f);
    EXPECT_EQ(L[i].audioSourceOff->volume, 0);
    EXPECT_TRUE(L[i].audioSourceOn->isPlaying());
  }
  // Half throttle splits each layer's volume between its on and off sources.
  c.At(1000, 0.5f);
  EXPECT_NEAR(L[0].audioSourceOn->volume, 0.55f / 6, 1e-4f);
  EXPECT_NEAR(L[0].audioSourceOff->volume, 0.55f / 6, 1e-4f);
  c.At(1000, 0);
  EXPECT_EQ(L[3].audioSourceOn->volume, 0);
  EXPECT_NEAR(L[3].audioSourceOff->volume, 0.5625f, 1e-4f);
}

TEST(EngineSound, LayerVolumeAtTheBandEdgesAndWithAZeroWidthBand) {
  VEKO_Audio::EngineSound band;
  band.minRPM = 2000;
  band.maxRPM = 6000;
  band.minVolume = 0.1f;
  band.maxVolume = 0.65f;
  struct Case {
    float rpm, volume;
  };
  for (Case c :
       {Case{1000, 0.1f}, Case{2000, 0.1f}, Case{6000, 0.65f}, Case{8000, 0.325f}, Case{10000, 0}, Case{12000, 0}}) {
    SCOPED_TRACE(c.rpm);
    EXPECT_NEAR(VEKO_Audio::LayerVolume(band, c.rpm), c.volume, 1e-5f);
  }
  // Equal min and max rpm would divide by zero: the layer steps up at its rpm and is silent above it.
  VEKO_Audio::EngineSound flat = band;
  flat.minRPM = flat.maxRPM = 3000;
  for (Case c : {Case{2999, 0.1f}, Case{3000, 0.65f}, Case{3001, 0}}) {
    SCOPED_TRACE(c.rpm);
    float v = VEKO_Audio::LayerVolume(flat, c.rpm);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(v, c.volume, 1e-5f);
  }
}

TEST(EngineSound, OneClipLayerStaysSilentAndDisabledLayersAreNotRemade) {
  SoundCar c;
  c.audio->engineSounds = DefaultLayers();
  c.audio->engineSounds[0].audioClipOff = nullptr;
  c.At(1500, 1);
  ASSERT_TRUE(c.audio->engineSounds[0].audioSourceOn);
  EXPECT_EQ(c.audio->engineSounds[0].audioSourceOn->volume, 0);
  c.audio->DisableEngineSounds();
  c.At(1500, 1);
  EXPECT_TRUE(c.audio->engineSounds.empty());
}

// The car keeps its sources between frames: one that goes is made again, one handed over from outside the
// car is driven and, once it goes, replaced by one of the car's own.
TEST(EngineSound, GoneOrHandedOverSourcesAreFollowed) {
  SoundCar c;
  AddPart<VEKO_Gearbox>(c.car->sceneObject(), "Gearbox").SetEnabled(false);
  c.audio->reverseSound.audioClips = Tone("rev", 500);
  c.At(1000, 1);
  auto& layer = c.audio->engineSounds[0];
  ASSERT_TRUE(layer.audioSourceOn);
  // Told apart by instance id: the new source may well take the freed one's address.
  const uint64_t before = layer.audioSourceOn->instanceId();
  c.t.world.Destroy(&layer.audioSourceOn->sceneObject());
  c.At(1000, 1);
  ASSERT_TRUE(layer.audioSourceOn);
  EXPECT_NE(layer.audioSourceOn->instanceId(), before);
  EXPECT_TRUE(layer.audioSourceOn->isPlaying());
  EXPECT_NEAR(layer.audioSourceOn->pitch, 0.95f, 1e-5f);

  auto& outside = c.t.world.CreateObject("Elsewhere").AddComponent<engine::AudioSource>();
  outside.volume = 0.7f;
  c.audio->reverseSound.audioSource.Reset(&outside);
  c.At(1000, 1);
  EXPECT_EQ(outside.volume, 0);
  c.t.world.Destroy(&outside.sceneObject());
  c.At(1000, 1);
  ASSERT_TRUE(c.audio->reverseSound.audioSource);
  EXPECT_TRUE(c.audio->reverseSound.audioSource->transform().IsChildOf(c.audio->transform()));
}

// A car's sound settings copied onto another car bring the first car's handles with them: the second car
// drives those sources while they last and, once they go, makes its own rather than following a dead one.
TEST(EngineSound, CopiedSettingsNeverHoldTheOtherCarsSources) {
  SoundCar a;
  VEKO_CarController& car = MakeHub(a.t.world, "Other car");
  AddPart<VEKO_Engine>(car.sceneObject(), "Engine").SetEnabled(false);
  AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox").SetEnabled(false);
  AddPart<VEKO_Gearbox>(a.car->sceneObject(), "Gearbox").SetEnabled(false);
  auto& b = AddPart<VEKO_Audio>(car.sceneObject(), "Audio");
  b.SetEnabled(false);  // driven by hand below
  b.engineSounds = DefaultLayers();
  a.audio->reverseSound.audioClips = Tone("rev", 500);
  b.reverseSound.audioClips = Tone("rev", 500);
  // The hub copies its engine's state in its step: this car's is set again before each of its updates.
  auto update = [&] {
    car.maxEngineRPM = 8000;
    car.engineRPM = 4000;
    car.fuelInput_V = 0;
    car.speed = 10;
    b.Update();
  };
  a.car->speed = -20;
  a.At(1000, 1);
  a.At(1000, 1);
  update();
  update();

  b.engineSounds = a.audio->engineSounds;
  b.reverseSound = a.audio->reverseSound;
  engine::AudioSource* theirs = a.audio->engineSounds[0].audioSourceOn.get();
  engine::AudioSource* theirWhine = a.audio->reverseSound.audioSource.get();
  ASSERT_TRUE(theirs && theirWhine);
  update();
  EXPECT_EQ(b.engineSounds[0].audioSourceOn.get(), theirs);
  EXPECT_EQ(theirs->volume, 0);      // the other car's throttle is shut
  EXPECT_EQ(theirWhine->volume, 0);  // and it is not reversing

  a.t.world.Destroy(&theirs->sceneObject());
  a.t.world.Destroy(&theirWhine->sceneObject());
  a.t.Frames(1);
  update();
  for (engine::AudioSource* s : {b.engineSounds[0].audioSourceOn.get(), b.reverseSound.audioSource.get()}) {
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->transform().IsChildOf(b.transform()));
  }
  EXPECT_NEAR(b.engineSounds[0].audioSourceOn->pitch, 0.85f + 0.8f * 0.5f, 1e-5f);
}

TEST(OtherSounds, ReverseWhineAndCrashVolume) {
  SoundCar c;
  auto& gearbox = AddPart<VEKO_Gearbox>(c.car->sceneObject(), "Gearbox");
  gearbox.SetEnabled(false);
  c.audio->reverseSound.audioClips = Tone("rev", 500);
  c.audio->crashSound.audioClips = {Tone("crash", 100, 0.5f)};
  c.t.Frames(1);
  c.audio->Update();  // makes the whine's source
  struct Case {
    float speed, volume, pitch;
  };
  for (Case k : {Case{-20, 0.5f, 0.9f}, Case{-40, 1, 1}, Case{30, 0, 0.8f}}) {
    SCOPED_TRACE(k.speed);
    c.car->speed = k.speed;
    c.audio->Update();
    ASSERT_TRUE(c.audio->reverseSound.audioSource);
    EXPECT_NEAR(c.audio->reverseSound.audioSource->volume, k.volume, 1e-5f);
    EXPECT_NEAR(c.audio->reverseSound.audioSource->pitch, k.pitch, 1e-5f);
  }
  for (float impulse : {10000.0f, 20000.0f, 50000.0f}) {
    engine::Collision hit;
    hit.impulse = {0, 0, impulse};
    hit.contacts.push_back({});
    hit.contacts[0].point = {4, 0, 2};
    c.audio->OnCollision(hit);
    ASSERT_TRUE(c.audio->crashSound.audioSource);
    EXPECT_NEAR(c.audio->crashSound.audioSource->volume, impulse >= 20000 ? 1 : 0.5f, 1e-5f);
    EXPECT_EQ(c.audio->crashSound.audioSource->transform().position(), (engine::Vector3{4, 0, 2}));
  }
}

// Crash sounds play from sources kept under the car: once one has ended, the next crash plays from it
// (no new object, so nothing kept by the car's subtree is collected again), heard from its new point with
// no doppler shift from the jump; crashes that overlap each get a source of their own.
TEST(OtherSounds, CrashSoundsReuseEndedSourcesWithoutNewObjects) {
  SoundCar c;
  c.audio->crashSound.audioClips = {Tone("crash", 100, 0.1f)};
  auto& sys = c.t.world.GetOrAddSystem<engine::AudioSystem>();
  auto crash = [&](engine::Vector3 at, float impulse) {
    engine::Collision hit;
    hit.impulse = {0, 0, impulse};
    hit.contacts.push_back({});
    hit.contacts[0].point = at;
    c.audio->OnCollision(hit);
    return c.audio->crashSound.audioSource.get();
  };
  auto crashVoice = [&]() -> const engine::AudioVoice* {
    for (const engine::AudioVoice& v : sys.voices())
      if (v.clip && v.clip->name() == "crash") return &v;
    return nullptr;
  };
  engine::AudioSource* first = crash({4, 0, 2}, 20000);
  ASSERT_TRUE(first);
  c.t.Frames(10);  // the 0.1 s clip ends and the mix lets its source go
  EXPECT_FALSE(crashVoice());
  const uint64_t changes = c.car->sceneObject().subtreeChangeCount();

  engine::AudioSource* second = crash({-30, 0, 5}, 10000);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_NEAR(second->volume, 0.5f, 1e-6f);
  EXPECT_EQ(second->transform().position(), (engine::Vector3{-30, 0, 5}));
  c.t.Frames(1);
  ASSERT_TRUE(crashVoice());
  EXPECT_EQ(crashVoice()->pitch, 1.0f);
  EXPECT_EQ(c.car->sceneObject().subtreeChangeCount(), changes);

  engine::AudioSource* third = crash({0, 0, 0}, 20000);  // the second still plays
  EXPECT_NE(third, second);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_TRUE(third->isPlaying());
}

TEST(OtherSounds, DisablingSilencesTheCollectedSourcesAndEnablingRestoresThem) {
  SoundCar c;
  c.At(1000, 1);
  c.t.Frames(10);  // past the 0.1 s collection
  ASSERT_EQ(c.audio->allAudioSources.size(), 8u);
  c.audio->engineSounds[1].audioSourceOn->sceneObject().SetActive(false);
  c.audio->SetEnabled(false);
  for (auto& s : c.audio->allAudioSources) EXPECT_FALSE(s->sceneObject().activeSelf());
  c.audio->SetEnabled(true);
  EXPECT_FALSE(c.audio->engineSounds[1].audioSourceOn->sceneObject().activeSelf());
  EXPECT_TRUE(c.audio->engineSounds[0].audioSourceOn->sceneObject().activeSelf());
}

namespace {

struct Window {
  float rms = 0;
  float crossingsPerSecond = 0;
};

Window Measure(const engine::AudioClip& mix, float from, float to) {
  int a = static_cast<int>(from * static_cast<float>(mix.frequency()));
  int b = std::min(static_cast<int>(to * static_cast<float>(mix.frequency())), mix.samples());
  Window w;
  int crossings = 0;
  double sum = 0;
  for (int i = a; i < b; ++i) {
    float s = mix.Sample(i, 0) + mix.Sample(i, 1);
    sum += s * s;
    if (i > a && (s >= 0) != (mix.Sample(i - 1, 0) + mix.Sample(i - 1, 1) >= 0)) ++crossings;
  }
  if (b > a) {
    w.rms = static_cast<float>(std::sqrt(sum / (b - a)));
    w.crossingsPerSecond = static_cast<float>(crossings) / (to - from);
  }
  return w;
}

}  // namespace

// A real car on the test ground idles, then runs at full throttle: the mix written by the "wave" back end
// gets louder and higher with the throttle, and the engine layers hand over from idle to the upper bands.
TEST(EngineSound, DriveHeardThroughTheWaveMixerFollowsTheThrottle) {
  VekoWorld t;
  testing_support::TempDir dir;
  t.LoadTestGround();
  auto& sys = t.world.GetOrAddSystem<engine::AudioSystem>();
  engine::AudioBackendOptions o;
  o.wavePath = dir.File("drive.wav");
  o.sampleRate = 16000;
  ASSERT_TRUE(sys.UseBackend("wave", o));
  auto tmpl = engine::Assets::Template("vehicles/VEKO_Hatchback");
  ASSERT_TRUE(tmpl);
  VEKO_CarController* car = VEKO::SpawnVEK(*tmpl, {0, 0.6f, 0}, engine::Quaternion::identity(), true, true, true);
  ASSERT_TRUE(car);
  auto& ears = car->sceneObject().CreateChild("Ears");
  ears.transform().SetLocalPosition({0, 1.5f, -40});
  ears.AddComponent<engine::AudioListener>();
  VEKO_Input* in = car->Inputs();
  ASSERT_TRUE(in);
  in->overrideExternalInputs = true;
  VEKO_Audio* audio = car->sceneObject().GetComponentInChildren<VEKO_Audio>();
  ASSERT_TRUE(audio);
  ASSERT_EQ(audio->engineSounds.size(), 4u);

  const float dt = 1.0f / 60;
  auto run = [&](float throttle, float seconds) {
    in->OverrideInputs(VEKO_Inputs(throttle, 0, 0, 0, 0, 0, {}));
    t.world.Run(static_cast<int>(std::lround(seconds / dt)), dt);
  };
  auto heard = [&](const VEKO_Audio::EngineSound& l) {
    return (l.audioSourceOn ? l.audioSourceOn->volume : 0) + (l.audioSourceOff ? l.audioSourceOff->volume : 0);
  };
  run(0, 3);
  const float idleRpm = car->engineRPM;
  const float idleLayer = heard(audio->engineSounds[3]), idleUpper = heard(audio->engineSounds[1]);
  run(1, 4);
  const float fullRpm = car->engineRPM;
  const float fullLayer = heard(audio->engineSounds[3]), fullUpper = heard(audio->engineSounds[1]);
  run(0, 0.5f);
  const float liftRpm = car->engineRPM;
  run(0, 0.5f);
  sys.CloseBackend();

  EXPECT_GT(fullRpm, idleRpm + 2000);
  EXPECT_GT(idleLayer, 0.5f);
  EXPECT_LT(fullLayer, 0.01f);
  EXPECT_LT(idleUpper, 0.05f);
  EXPECT_GT(fullUpper, 0.2f);

  auto mix = engine::AudioClip::LoadWavFile(dir.File("drive.wav"), "drive");
  ASSERT_TRUE(mix);
  Window idle = Measure(*mix, 2.0f, 3.0f);
  Window full = Measure(*mix, 6.5f, 7.0f);
  Window lift = Measure(*mix, 7.1f, 7.5f);
  EXPECT_GT(idle.rms, 0.01f);
  // Pitch rises with the throttle and falls when it is lifted; the lift hands the layers to their duller,
  // quieter off-throttle clips.
  EXPECT_GT(full.crossingsPerSecond, idle.crossingsPerSecond * 1.5f);
  EXPECT_LT(lift.crossingsPerSecond, full.crossingsPerSecond * 0.8f);
  EXPECT_LT(lift.rms, full.rms * 0.9f);
  EXPECT_LT(liftRpm, fullRpm);
  // The hand-over between layers leaves no hole in the sound.
  for (float a = 3; a < 7; a += 0.25f) EXPECT_GT(Measure(*mix, a, a + 0.25f).rms, 0.35f * idle.rms) << a;
}

namespace {

// One voice as the back end gets it, every field bit for bit.
std::string VoiceBits(const engine::AudioVoice& v) {
  auto bits = [](float f) { return std::to_string(std::bit_cast<uint32_t>(f)); };
  return (v.clip ? v.clip->name() : "-") + " " + std::to_string(v.id) + " " +
         std::to_string(std::bit_cast<uint64_t>(v.startFrame)) + " " + bits(v.pitch) + " " + bits(v.gain) + " " +
         bits(v.spatialBlend) + " " + bits(v.direction.x) + " " + bits(v.direction.y) + " " + bits(v.direction.z) +
         " " + bits(v.lowPassCutoff) + " " + bits(v.highPassCutoff) + (v.loop ? " loop" : "") +
         (v.paused ? " paused" : "");
}

// Three cars driven through throttle, lifts, turns and brakes with a listener riding behind the first; each
// frame's voices. With `forget` every frame begins with a structure change at every car's sound part, so the
// car sounds look their sources up again and the mix its sources' parents and filters.
std::vector<std::vector<std::string>> DriveAndListen(bool forget) {
  VekoWorld t;
  t.LoadTestGround();
  auto& sys = t.world.GetOrAddSystem<engine::AudioSystem>();
  const char* names[] = {"vehicles/VEKO_Hatchback", "vehicles/VEKO_SportsCoupe", "vehicles/VEKO_SUV"};
  std::vector<VEKO_CarController*> cars;
  std::vector<VEKO_Audio*> sounds;
  for (int i = 0; i < 3; ++i) {
    auto tmpl = engine::Assets::Template(names[i]);
    if (!tmpl) return {};
    VEKO_CarController* car = VEKO::SpawnVEK(*tmpl, {static_cast<float>(i) * 4 - 4, 0.6f, static_cast<float>(i) * 3},
                                             engine::Quaternion::identity(), i == 0, true, true);
    if (!car || !car->sceneObject().GetComponentInChildren<VEKO_Audio>()) return {};
    car->Inputs()->overrideExternalInputs = true;
    cars.push_back(car);
    sounds.push_back(car->sceneObject().GetComponentInChildren<VEKO_Audio>());
  }
  auto& ears = cars[0]->sceneObject().CreateChild("Ears");
  ears.transform().SetLocalPosition({0, 1.5f, -6});
  ears.AddComponent<engine::AudioListener>();
  const VEKO_Inputs phases[] = {{1, 0, 0, 0, 0, 0, {}},        {1, 0, 0.5f, 0, 0, 1, {}}, {0, 0, 0, 0, 0, 0, {}},
                                {0.4f, 0, -0.7f, 0, 0, 0, {}}, {0, 1, 0, 0, 0, 0, {}},    {0.7f, 0, 1, 0, 0, 0, {}}};
  std::vector<std::vector<std::string>> frames;
  for (int frame = 0; frame < 900; ++frame) {
    for (size_t i = 0; i < cars.size(); ++i) {
      cars[i]->Inputs()->OverrideInputs(phases[(static_cast<size_t>(frame) / 75 + i) % std::size(phases)]);
      if (forget) engine::SceneObject::NoteSubtreeChange(&sounds[i]->sceneObject());
    }
    if (forget) engine::SceneObject::NoteStructureChange();
    t.world.Run(1, 1.0f / 60);
    auto& out = frames.emplace_back();
    for (const engine::AudioVoice& v : sys.voices()) out.push_back(VoiceBits(v));
  }
  return frames;
}

}  // namespace

// What the car sounds and the mix keep from frame to frame must sound exactly as looking everything up again
// each frame: the same voices, bit for bit, through a drive with gear changes, lifts, reverse and brakes.
TEST(EngineSound, KeptLookupsSoundTheSameAsFreshOnes) {
  const auto kept = DriveAndListen(false);
  const auto fresh = DriveAndListen(true);
  ASSERT_EQ(kept.size(), 900u);
  ASSERT_EQ(fresh.size(), kept.size());
  size_t heard = 0;
  for (size_t f = 0; f < kept.size(); ++f) {
    ASSERT_EQ(kept[f], fresh[f]) << "frame " << f;
    heard += kept[f].size();
  }
  EXPECT_GT(heard, 900u * 20);
}
