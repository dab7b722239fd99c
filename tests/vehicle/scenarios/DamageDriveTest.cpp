// End to end on the damage test ground: a car driven into a wall at 50 km/h, its dents saved, then over the
// spike strip and into the repair station; a second run loads the saved dents. Worker passes on and off give
// the same dents.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../VekoTestCar.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/FileUtil.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Damage.h"

using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

struct Ground {
  veko_test::VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Input* in = nullptr;

  explicit Ground(bool threads) {
    VEKO_Settings::Instance()->multithreading = threads;
    VEKO_Settings::Instance()->fixedTimeStep = kStep;
    engine::Time::SetFixedDeltaTime(kStep);
    std::string text, error;
    engine::Json scene;
    EXPECT_TRUE(engine::FileUtil::ReadText(veko_test::AssetsRoot() + "/scenes/DamageGround.json", text));
    EXPECT_TRUE(engine::TryParseJson(text, scene, error)) << error;
    t.world.LoadSceneFromJson(scene, "DamageGround", -1);
    VEKO_SceneManager::Instance();
    auto tmpl = engine::Assets::Template("vehicles/VEKO_Hatchback");
    car = VEKO::SpawnVEK(*tmpl, {0, 0.6f, 0}, engine::Quaternion::identity(), true, true, true);
    in = car ? car->Inputs() : nullptr;
    if (in) in->SetEnabled(false);
  }
  VEKO_Damage& damage() { return *car->Damage(); }
  void Drive(float throttle, float brake, float seconds) {
    for (float s = 0; s < seconds; s += kStep) Frame(throttle, brake);
  }
  void Frame(float throttle, float brake) {
    in->throttleInput = throttle;
    in->brakeInput = brake;
    in->steerInput = 0;
    in->handbrakeInput = 0;
    t.world.Step(kStep);
  }
  float Kmh() { return car->Rigid()->velocity().magnitude() * 3.6f; }
  // Largest distance of any body vertex from where it started.
  float MaxOffset() {
    float m = 0;
    VEKO_Damage& d = damage();
    for (size_t i = 0; i < d.meshFilters.size(); ++i) {
      const auto& now = d.meshFilters[i]->mesh()->vertices();
      const auto& orig = d.originalMeshData[i].meshVerts;
      for (size_t k = 0; k < now.size(); ++k) m = std::max(m, (now[k] - orig[k]).magnitude());
    }
    return m;
  }
  std::vector<Vector3> BodyVertices() { return damage().meshFilters[0]->mesh()->vertices(); }
  // A busy machine may be slow to run pool tasks; wait for them in real time too.
  void Settle() {
    for (int i = 0; i < 2000 && damage().WorkerPassesPending(); ++i) {
      Drive(0, 1, kStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

struct CourseRun {
  float impactKmh = 0;
  std::vector<Vector3> dents;
};

CourseRun DriveTheCourse(bool threads) {
  CourseRun run;
  Ground g(threads);
  EXPECT_NE(g.car, nullptr);
  if (!g.car) return run;
  VEKO_Damage& damage = g.damage();
  g.Drive(0, 0, 1.5f);
  EXPECT_TRUE(damage.initialized);
  EXPECT_GT(damage.meshFilters.size(), 0u);
  if (damage.meshFilters.empty()) return run;
  EXPECT_GT(damage.originalMeshData[0].meshVerts.size(), 5000u);  // a body dense enough to dent
  // The registry's probe gives the pool one second of game time, which a loaded machine may not meet in a
  // run stepped this fast; the worker passes are what this run is about.
  VEKO_SceneManager::Instance()->mutlithreadingSupported = threads;
  // Up to 50 km/h, then hold it until the wall.
  for (int i = 0; i < 1500 && damage.repaired; ++i) {
    run.impactKmh = g.Kmh();
    g.Frame(run.impactKmh < 50 ? 1.0f : 0.0f, 0);
  }
  EXPECT_FALSE(damage.repaired);
  g.Drive(0, 1, 1.0f);
  g.Settle();
  const float offset = g.MaxOffset();
  EXPECT_GT(offset, 0.01f);
  EXPECT_LE(offset, damage.maximumDamage + 1e-4f);
  run.dents = g.BodyVertices();

  engine::LogCapture log;
  damage.Save();
  g.Settle();
  g.Drive(0, 1, kStep * 3);
  EXPECT_TRUE(log.Contains("Damage Saved For " + g.car->sceneObject().name()));
  EXPECT_TRUE(engine::KeyValueStore::Shared().HasKey(damage.saveName + "_DamageData"));

  // The second lane: over the spikes (which push the car aside as the tyres go) and on into the repair station.
  VEKO::Transport(g.car, {20, 0.6f, 0}, engine::Quaternion::identity());
  g.Drive(0, 0, 0.5f);
  bool flat = false;
  for (int i = 0; i < 1500 && g.car->transform().position().z < 57; ++i) {
    g.Frame(g.Kmh() < 25 ? 1.0f : 0.0f, 0);
    for (const auto& w : g.car->AllWheelColliders()) flat = flat || w->deflated;
  }
  EXPECT_TRUE(flat);
  g.Drive(0, 1, 2.0f);
  g.Settle();
  EXPECT_LT(g.MaxOffset(), 0.002f);
  for (const auto& w : g.car->AllWheelColliders()) EXPECT_FALSE(w->deflated);
  return run;
}

}  // namespace

TEST(DamageDrive, WallSpikesAndRepairAndTheSavedDentsComeBack) {
  const CourseRun off = DriveTheCourse(false);
  EXPECT_NEAR(off.impactKmh, 50, 3);
  const std::string stored = engine::KeyValueStore::Shared().GetString("VEKO_Hatchback_DamageData");
  ASSERT_FALSE(stored.empty());

  const CourseRun on = DriveTheCourse(true);
  EXPECT_EQ(on.dents, off.dents);

  // A later run: the same dents loaded without any collision.
  Ground again(false);
  engine::KeyValueStore::Shared().SetString("VEKO_Hatchback_DamageData", stored);
  again.Drive(0, 1, kStep * 2);
  engine::LogCapture log;
  again.damage().Load();
  EXPECT_TRUE(log.Contains("Damage data loaded on vehicle named: "));
  EXPECT_EQ(again.BodyVertices(), off.dents);
}
