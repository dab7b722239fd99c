// Particle systems stepped by the frame: resting ones leave the frame's list and come back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class ParticleFrames : public WorldTest {
 protected:
  // Uneven frame times, so a clock that skipped frames and summed them would drift from one stepped per frame.
  static float FrameTime(int k) { return 0.013f + 0.001f * static_cast<float>(k % 7); }

  ParticleSystem& Make(const char* name) {
    ParticleSystem& ps = world.CreateObject(name).AddComponent<ParticleSystem>();
    ps.shape.enabled = false;  // every particle starts at the origin: positions then tell birth times apart
    ps.main.startLifetime = 0.5f;
    ps.main.duration = 1;
    ps.emission.rateOverTime = 30;
    return ps;
  }

  // Steps the world one frame; the twin, kept off the frame, takes the same step by hand.
  void Frame(ParticleSystem& twin) {
    const float dt = FrameTime(frame_++);
    world.Step(dt);
    twin.Simulate(dt);
  }

  static void ExpectSame(const ParticleSystem& a, const ParticleSystem& b, const std::string& what) {
    ASSERT_EQ(a.particleCount(), b.particleCount()) << what;
    for (size_t i = 0; i < a.particles().size(); ++i) {
      EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << what << " particle " << i;
      EXPECT_EQ(a.particles()[i].remaining, b.particles()[i].remaining) << what << " particle " << i;
    }
    EXPECT_EQ(a.time(), b.time()) << what;
    EXPECT_EQ(a.isPlaying(), b.isPlaying()) << what;
  }

  int frame_ = 0;
};

// Each case: a system that rests for a while, then the change that could make it emit. It must be off the
// frame's list while resting, back on it at once, and from then on match a twin stepped every frame.
TEST_F(ParticleFrames, ARestingSystemWakesOnEveryChangeThatCouldMakeItEmitAndMatchesOneThatNeverRested) {
  using Fn = std::function<void(ParticleSystem&)>;
  struct Case {
    const char* name;
    Fn setup;  // leaves the system with nothing to do
    Fn cause;
    int restFrames = 40;
  };
  const Fn stopped = [](ParticleSystem& ps) { ps.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear); };
  const Fn emissionOff = [](ParticleSystem& ps) {
    ps.emission.enabled = false;
    ps.emission.bursts = {{0.3f, 4}, {0.7f, 2}};  // bursts show whether the cycle clock kept time
  };
  const Case cases[] = {
      {"play a stopped system", stopped, [](ParticleSystem& ps) { ps.Play(); }},
      {"emit from a stopped system", stopped, [](ParticleSystem& ps) { ps.Emit(6); }},
      {"unpause", [](ParticleSystem& ps) { ps.Pause(); }, [](ParticleSystem& ps) { ps.Play(); }},
      {"stop and play again restarts the cycle", emissionOff,
       [](ParticleSystem& ps) {
         ps.Stop();
         ps.emission.enabled = true;
         ps.Play();
       }},
      {"switch emission on", emissionOff, [](ParticleSystem& ps) { ps.emission.enabled = true; }},
      {"switch emission on after 600 frames", emissionOff, [](ParticleSystem& ps) { ps.emission.enabled = true; },
       600},
      {"switch emission on after the start delay ran out while resting",
       [](ParticleSystem& ps) {
         ps.Stop();
         ps.main.startDelay = 0.25f;
         ps.emission.enabled = false;
         ps.emission.bursts = {{0.3f, 4}};
         ps.Play();
       },
       [](ParticleSystem& ps) { ps.emission.enabled = true; }, 10},
      {"faster simulation, then emission on", emissionOff,
       [](ParticleSystem& ps) {
         ps.main.simulationSpeed = 2.5f;
         ps.emission.enabled = true;
       }},
      {"shorter cycle, then emission on", emissionOff,
       [](ParticleSystem& ps) {
         ps.main.duration = 0.45f;
         ps.emission.enabled = true;
       }},
      {"one-shot ends its cycle", emissionOff, [](ParticleSystem& ps) { ps.main.loop = false; }},
      {"Pause while resting keeps the clock where it was", emissionOff,
       [](ParticleSystem& ps) {
         ps.Pause();
         ps.emission.enabled = true;
       }},
  };
  for (const Case& c : cases) {
    ParticleSystem& ps = Make("Resting");
    ParticleSystem& twin = Make("Twin");
    twin.SetEnabled(false);  // off the frame: stepped by hand every frame, so it never rests
    c.setup(ps);
    c.setup(twin);
    for (int i = 0; i < c.restFrames; ++i) Frame(twin);
    EXPECT_FALSE(ps.isAwake()) << c.name;
    ExpectSame(ps, twin, std::string(c.name) + ", resting");

    c.cause(ps);
    c.cause(twin);
    EXPECT_TRUE(ps.isAwake()) << c.name;
    for (int i = 0; i < 90; ++i) {
      Frame(twin);
      ExpectSame(ps, twin, std::string(c.name) + ", frame " + std::to_string(i));
      if (HasFailure()) return;
    }
    ps.sceneObject().SetActive(false);
    twin.sceneObject().SetActive(false);
  }
}

TEST_F(ParticleFrames, LiveParticlesAndBurstsKeepASystemOnTheFrameAndItRestsWhenTheyAreGone) {
  ParticleSystem& ps = Make("Sparks");
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.5f, 3}};
  ParticleSystem& twin = Make("Twin");
  twin.SetEnabled(false);
  twin.emission.rateOverTime = 0;
  twin.emission.bursts = ps.emission.bursts;
  int most = 0;
  for (int i = 0; i < 200; ++i) {
    Frame(twin);
    EXPECT_TRUE(ps.isAwake()) << "emission on with bursts due, frame " << i;
    ExpectSame(ps, twin, "frame " + std::to_string(i));
    most = std::max(most, ps.particleCount());
  }
  EXPECT_EQ(most, 3) << "each burst lives shorter than the gap to the next";

  while (ps.particleCount() == 0) Frame(twin);  // stop with a burst in the air
  ps.Stop();
  twin.Stop();
  bool sawParticles = false;
  for (int i = 0; i < 60; ++i) {
    Frame(twin);
    sawParticles |= ps.particleCount() > 0;
    EXPECT_EQ(ps.isAwake(), ps.particleCount() > 0) << "stopped: on the frame exactly while particles live, frame " << i;
    ExpectSame(ps, twin, "stopped, frame " + std::to_string(i));
  }
  EXPECT_TRUE(sawParticles);
  EXPECT_FALSE(ps.isAwake());

  // Switched off and on again, a playing system comes back on the frame.
  ps.Play();
  ps.SetEnabled(false);
  EXPECT_FALSE(ps.isAwake());
  ps.SetEnabled(true);
  EXPECT_TRUE(ps.isAwake());
}

TEST_F(ParticleFrames, ACopysSettingsWakeTheCopyAndNotTheOriginal) {
  ParticleSystem& ps = Make("Smoke");
  ps.emission.enabled = false;
  ps.main.duration = 2;
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  ASSERT_FALSE(ps.isAwake());

  SceneObject* copyObject = world.Instantiate(ps.sceneObject());
  ASSERT_NE(copyObject, nullptr);
  ParticleSystem* copy = copyObject->GetComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->emission.enabled);
  EXPECT_EQ(copy->main.duration, 2.0f);
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  ASSERT_FALSE(copy->isAwake());

  copy->emission.enabled = true;
  EXPECT_TRUE(copy->isAwake());
  EXPECT_FALSE(ps.isAwake());
  EXPECT_FALSE(ps.emission.enabled);
  world.Step(0.1f);
  EXPECT_GT(copy->particleCount(), 0);
  EXPECT_EQ(ps.particleCount(), 0);
}

// Resting clocks are brought up to date together every few hundred frames: systems sharing a clock and ones
// differing in one part of it (the frame they came to rest on, start delay, speed, cycle) keep their own time.
TEST_F(ParticleFrames, RestingClocksCaughtUpTogetherKeepTheirOwnTime) {
  using Fn = std::function<void(ParticleSystem&)>;
  const Fn none = [](ParticleSystem&) {};
  struct Variant {
    const char* name;
    Fn set;
    int restFrom = 0;  // frame on which the emission goes off
  };
  const Variant variants[] = {
      {"plain", none},
      {"plain, a second one", none},
      {"a frame later", none, 1},
      {"start delay", [](ParticleSystem& ps) { ps.main.startDelay = 0.3f; }},
      {"faster", [](ParticleSystem& ps) { ps.main.simulationSpeed = 1.5f; }},
      {"shorter cycle", [](ParticleSystem& ps) { ps.main.duration = 0.7f; }},
      {"plain, a third one", none},
  };
  std::vector<std::pair<ParticleSystem*, ParticleSystem*>> pairs;
  for (const Variant& v : variants) {
    ParticleSystem& ps = Make(v.name);
    ParticleSystem& twin = Make("Twin");
    twin.SetEnabled(false);
    for (ParticleSystem* s : {&ps, &twin}) {
      s->emission.rateOverTime = 0;
      s->emission.enabled = false;
      v.set(*s);
      if (v.restFrom > 0) s->emission.enabled = true;
    }
    pairs.emplace_back(&ps, &twin);
  }
  for (int i = 0; i < 600; ++i) {
    const float dt = FrameTime(frame_++);
    world.Step(dt);
    for (size_t k = 0; k < pairs.size(); ++k) {
      pairs[k].second->Simulate(dt);
      if (i + 1 == variants[k].restFrom)
        for (ParticleSystem* s : {pairs[k].first, pairs[k].second}) s->emission.enabled = false;
    }
  }
  for (size_t k = 0; k < pairs.size(); ++k) {
    EXPECT_FALSE(pairs[k].first->isAwake()) << variants[k].name;
    ExpectSame(*pairs[k].first, *pairs[k].second, variants[k].name);
  }
}

// Spent particles leave and the rest keep their order and age, whether the spent ones are the oldest or not.
TEST(ParticleAging, SpentParticlesLeaveAndTheRestKeepTheirOrder) {
  struct Case {
    std::vector<float> lifetimes;  // in birth order
    float step;
    std::vector<float> left;  // lifetimes of the survivors, in order
  } cases[] = {
      {{0.1f, 0.1f, 0.5f, 0.6f}, 0.15f, {0.5f, 0.6f}},        // the oldest
      {{0.3f, 0.1f, 0.5f, 0.2f}, 0.15f, {0.3f, 0.5f, 0.2f}},  // one in the middle
      {{0.1f, 0.4f, 0.1f, 0.1f}, 0.15f, {0.4f}},
      {{0.1f, 0.1f}, 0.15f, {}},
      {{0.4f, 0.5f}, 0.15f, {0.4f, 0.5f}},
  };
  for (const Case& c : cases) {
    World world;
    ParticleSystem& ps = world.CreateObject("Sparks").AddComponent<ParticleSystem>();
    ps.Stop();  // only the particles emitted here
    ps.shape.enabled = false;
    for (float life : c.lifetimes) {
      ps.main.startLifetime = life;
      ps.Emit(1);
    }
    ps.Simulate(c.step);
    ASSERT_EQ(ps.particleCount(), static_cast<int>(c.left.size())) << c.lifetimes.size();
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_EQ(ps.particles()[i].lifetime, c.left[i]) << i;
      EXPECT_EQ(ps.particles()[i].remaining, c.left[i] - c.step) << i;
    }
  }
}

}  // namespace
