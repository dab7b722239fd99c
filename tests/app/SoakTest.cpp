// The night city left running with traffic, police and the unattended driver taking its missions again and
// again: every car keeps a finite pose above the road, and memory stays flat once the first minute is over.
// CITYDRIVE_SOAK_MINUTES sets the game time (5 by default; the soak label runs 30).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "city/Save/NAVO_SaveGameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/Autoplay/Autoplay.h"
#include "support/Harness.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

namespace {

// Resident memory of this process in MiB, as the kernel counts it.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int SoakMinutes() {
  const char* text = std::getenv("CITYDRIVE_SOAK_MINUTES");
  const int m = text ? std::atoi(text) : 0;
  return m > 0 ? m : 5;
}

bool Finite(const engine::Transform& t) {
  const engine::Vector3 p = t.position();
  const engine::Quaternion q = t.rotation();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
         std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

class SoakTest : public testing_support::WorldTest {
 protected:
  SoakTest() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    NAVO_SaveGameManager::Delete();
  }
  ~SoakTest() override {
    engine::Time::SetTimeScale(1);
    engine::KeyValueStore::ResetShared();
    engine::Layers::ResetToDefaults();
  }
};

TEST_F(SoakTest, TheCityRunsWithFinitePosesAboveTheRoadAndFlatMemory) {
  // The road surface is at height 0; a car body this far below it has fallen through.
  constexpr float kUnderRoad = -1.5f;
  // Growth of resident memory allowed after the first minute: room for the allocator's slack and the
  // caches of a few more cars and routes, far below what a leak per frame or per mission adds in minutes.
  constexpr double kGrowthMiB = 32;

  ASSERT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  ASSERT_NE(world.LoadSceneNow(world.BuildIndexOf(Autoplay::kGameplayScene)), nullptr);
  Autoplay& driver = Autoplay::Begin(world);
  driver.repeat = true;

  const int seconds = SoakMinutes() * 60;
  double baseline = 0, peak = 0;
  int carsSeen = 0;
  bool measured = false;
  while (world.time().time < seconds) {
    Frames(50);
    const int s = static_cast<int>(world.time().time);
    for (const auto* car : world.FindObjectsOfType<VEKO_CarController>()) {
      ASSERT_TRUE(Finite(car->transform())) << car->sceneObject().name() << " at second " << s;
      ASSERT_GT(car->transform().position().y, kUnderRoad) << car->sceneObject().name() << " at second " << s;
    }
    const auto traffic = world.FindObjectsOfType<ZELM_CarController>();
    for (const auto* car : traffic) {
      ASSERT_TRUE(Finite(car->transform())) << car->sceneObject().name() << " at second " << s;
      ASSERT_GT(car->transform().position().y, kUnderRoad) << car->sceneObject().name() << " at second " << s;
    }
    carsSeen = std::max(carsSeen, static_cast<int>(traffic.size()));
    for (const auto& line : log.lines()) {
      ASSERT_NE(line.level, engine::LogLevel::Error) << line.text;
      if (line.text.rfind("Autoplay: ", 0) == 0) std::printf("%5d s  %s\n", s, line.text.c_str());
    }
    log.Clear();  // a long run keeps no log in memory
    ASSERT_FALSE(driver.failed());
    if (!measured && s >= 60) {
      baseline = peak = ResidentMiB();
      measured = true;
    } else if (measured) {
      peak = std::max(peak, ResidentMiB());
    }
  }
  EXPECT_GT(carsSeen, 0) << "no traffic drove";
  // The short form holds the city's bars; winning is the autoplay run's own test, and a run that starts its
  // leg again a few times may take longer than five minutes to get to a win.
  if (SoakMinutes() >= 15) {
    EXPECT_GE(driver.summary().won, 1);
  }
  EXPECT_GT(driver.summary().distance, 1000);
  // The address sanitizer keeps freed memory in quarantine, so its resident size says nothing of leaks (its
  // own leak check does that).
  if (!kSanitized) {
    EXPECT_LE(peak - baseline, kGrowthMiB) << "resident memory grew from " << baseline << " MiB to " << peak << " MiB";
  }
  std::printf("soak: %d s of game time, resident memory %.1f MiB after the first minute, at most %.1f MiB after; "
              "%d missions won, %d lost, %.0f m driven\n",
              seconds, baseline, peak, driver.summary().won, driver.summary().lost, driver.summary().distance);
}
