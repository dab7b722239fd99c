// Headless runs of the traffic on a generated grid: the spawner's ring, the signals, the stuck rule and a
// mission hiding the pool.
#include <cmath>
#include <map>
#include <set>

#include "TrafficTest.h"
#include "engine/physics/RigidBody.h"

namespace traffic_test {
namespace {

class ScenarioTest : public TrafficTest {
 protected:
  void SetUp() override {
    BuildGrid();
    MainCamera({0, 2, 0});
    SceneObject& o = world.CreateObject("Spawner");
    o.SetActive(false);
    spawner = &o.AddComponent<ZELM_TrafficSpawner>();
    for (const char* t : {"ZELM_Sedan", "ZELM_Taxi", "ZELM_Van", "ZELM_Bus", "ZELM_Sports"})
      spawner->trafficVehicles.push_back({std::string("traffic/") + t, 3});
    spawner->radius = 150;  // the whole grid: no car drives out of the ring
    spawner->checkMainCameraRuntime = true;
    spawner->random().InitState(11);
    o.SetActive(true);
  }

  std::vector<ZELM_CarController*> Active() const {
    std::vector<ZELM_CarController*> out;
    for (auto& c : spawner->spawnedTrafficVehicles)
      if (c && c->sceneObject().activeInHierarchy()) out.push_back(c.get());
    return out;
  }

  ZELM_TrafficSpawner* spawner = nullptr;
};

TEST_F(ScenarioTest, SixCarsAroundTheCameraWithinTwoSecondsAndNeverMore) {
  ASSERT_EQ(spawner->spawnedTrafficVehicles.size(), 15u);
  Seconds(2);
  EXPECT_EQ(Active().size(), 6u);
  for (int s = 0; s < 30; ++s) {
    Seconds(1);
    EXPECT_LE(Active().size(), 6u) << "after " << s + 2 << " s";
  }
  for (ZELM_CarController* car : Active()) {
    EXPECT_LT(Vector3::Distance(car->transform().position(), {0, 0, 0}), 151);
    EXPECT_TRUE(car->transform().position().isFinite());
  }
}

TEST_F(ScenarioTest, NoCarPassesARedOrYellowStopLineAndNoneStandsStillWithoutReason) {
  // A crossing counts against a car when its front passes a stop box while that box is on, unless the car
  // could no longer stop when the light left green: closer to the box than it needs to brake at 6 m/s².
  struct Watch {
    float lastAlong = -1e9f;
    bool committed = false;
    bool wasGreen = true;
  };
  std::map<std::pair<ZELM_CarController*, size_t>, Watch> watch;
  std::map<ZELM_CarController*, float> still;
  int violations = 0, stops = 0;
  float longestStill = 0;
  const float dt = 0.02f;
  for (int f = 0; f < static_cast<int>(150 / dt); ++f) {
    Frames(1, dt);
    for (ZELM_CarController* car : Active()) {
      const Vector3 front = car->transform().TransformPoint({0, 0.5f, car->bounds.front});
      for (size_t b = 0; b < stopBoxes.size(); ++b) {
        const Transform& bt = stopBoxes[b]->transform();
        const Vector3 local = bt.InverseTransformPoint(front);
        if (std::fabs(local.x) > 1.6f || std::fabs(local.y) > 2) continue;  // not in this lane
        Watch& w = watch[{car, b}];
        const bool closed = stopBoxLight[b]->lightState != ZELM_TrafficLight::LightState::Green;
        if (closed && w.wasGreen) {
          const float v = car->currentSpeed / 3.6f;
          w.committed = local.z > -0.5f - v * v / 12 - 1;
        }
        if (closed && w.lastAlong < 0.5f && local.z >= 0.5f && !w.committed && w.lastAlong > -30) {
          ++violations;
          ADD_FAILURE() << car->name() << " ran the " << stopBoxLight[b]->name() << " light at t=" << f * dt;
        }
        w.lastAlong = local.z;
        w.wasGreen = !closed;
      }
      if (car->stoppedForReason && car->currentSpeed < 2) ++stops;
      float& s = still[car];
      s = (car->currentSpeed <= 2 && !car->stoppedForReason && !car->stopNow) ? s + dt : 0;
      longestStill = std::max(longestStill, s);
      ASSERT_TRUE(car->transform().position().isFinite());
      ASSERT_GT(car->transform().position().y, -2) << car->name() << " fell through the road";
    }
  }
  EXPECT_EQ(violations, 0);
  EXPECT_GT(stops, 0) << "no car ever waited at a red light";
  EXPECT_LE(longestStill, 35);
}

TEST_F(ScenarioTest, TheSameCarsComeBackAfterAMission) {
  Seconds(3);
  std::set<ZELM_CarController*> before;
  for (ZELM_CarController* c : Active()) before.insert(c);
  ASSERT_GE(before.size(), 4u);
  // As the game enters a mission: every listed car switched off, then the mission-changed event.
  const std::vector<engine::Ref<ZELM_CarController>> listed = ZELM_SceneManager::Instance()->allVehicles;
  for (const auto& v : listed)
    if (v) v->sceneObject().SetActive(false);
  ZELM_TrafficSpawner::OnMissionChangedSignal.Raise();
  Seconds(5);
  EXPECT_TRUE(Active().empty());
  EXPECT_TRUE(spawner->poolHidden());
  ZELM_TrafficSpawner::OnMissionCompletedSignal.Raise();
  Frames(1);
  std::set<ZELM_CarController*> after;
  for (ZELM_CarController* c : Active()) after.insert(c);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace traffic_test
