// The shipped night city left running with the player's car standing at the spawn (in a lane): traffic and
// the police copies in its pool drive around it for ten minutes of game time, and no car sinks under the
// road, stands stuck without a reason or reaches a non-finite state.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "engine/core/Layers.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UIDriver.h"
#include "engine/physics/RigidBody.h"
#include "traffic/Vehicle/ZELM_CarController.h"

namespace {

class GameplayRun : public city_test::CityTest {
 protected:
  GameplayRun() {
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    // A player past the first-run tutorial, whose greeting would stop the game until it is closed.
    engine::KeyValueStore::Shared().SetInt("Guide", 1);
    engine::Json scene;
    EXPECT_TRUE(engine::Assets::ReadJsonFile(engine::Assets::PathOf("scenes/Gameplay_night.json"), scene));
    EXPECT_NE(world.LoadSceneFromJson(scene, "Gameplay_night", 2, "scenes/Gameplay_night.json"), nullptr);
  }
  ~GameplayRun() override { engine::Layers::ResetToDefaults(); }

  // What holds a standing car up, if anything: a signal, a waiting waypoint, a real queue, a crash, the
  // police driving it.
  static bool HasReason(const ZELM_CarController& c) {
    if (c.crashed || c.stopNow || c.waitingAtWaypoint > 0 || c.ignoreInputs || !c.useWaypointNavigation) return true;
    if (const NAVO_AI_Cop* cop = c.GetComponent<NAVO_AI_Cop>(); cop && cop->enabled() && cop->targetChase) return true;
    return c.stoppedForReason && !c.WaitsForNoRealReason();
  }

  void Drive(float minutes) {
    // 35 s is longer than a red phase with its yellow, so no queue at a signal stands that long for nothing.
    constexpr float kDt = 0.02f, kStuckLimit = 35, kStandRadius = 3, kLowestRoad = -2;
    struct Watch {
      engine::Vector3 anchor;
      float withoutReason = 0;
    };
    std::map<const ZELM_CarController*, Watch> watch;
    int active = 0, police = 0;
    const int frames = static_cast<int>(minutes * 60 / kDt);
    std::vector<ZELM_CarController*> cars;
    for (int f = 0; f < frames; ++f) {
      Frames(1, kDt);
      // The HUD now and then offers a car and stops the game for it; the player says no, as one standing
      // by would sooner or later.
      if (engine::SceneObject* no = world.Find("Managers/HUD/MarkerRewardCarPanel/Box/BtnClose"))
        engine::UIDriver::Click(*no);
      // The pool is made once; a look now and then finds any car made later.
      if (f % 250 == 0) cars = world.FindObjectsOfType<ZELM_CarController>(true);
      for (ZELM_CarController* c : cars) {
        if (!c->enabled() || !c->sceneObject().activeInHierarchy()) {
          watch.erase(c);
          continue;
        }
        ++active;
        if (c->GetComponent<NAVO_AI_Cop>()) ++police;
        const engine::Vector3 p = c->transform().position();
        engine::RigidBody* body = c->Rigid();
        const bool finite = p.isFinite() && (!body || (body->velocity().isFinite() && body->angularVelocity().isFinite()));
        ASSERT_TRUE(finite) << c->sceneObject().name() << " at frame " << f;
        ASSERT_GT(p.y, kLowestRoad) << c->sceneObject().name() << " fell under the road at " << p.x << ", " << p.z
                                    << " (frame " << f << ")";
        auto [it, fresh] = watch.try_emplace(c, Watch{p});
        Watch& w = it->second;
        if (fresh || engine::Vector3::Distance(p, w.anchor) > kStandRadius) {
          w = Watch{p};
          continue;
        }
        if (!HasReason(*c)) w.withoutReason += kDt;
        ASSERT_LE(w.withoutReason, kStuckLimit)
            << c->sceneObject().name() << " stuck without a reason at " << p.x << ", " << p.z << " (frame " << f
            << "): " << c->currentSpeed << " km/h, takeover " << c->canTakeover << " after " << c->stoppedTime
            << " s, reason " << c->stoppedForReason << ", car ahead "
            << (c->raycastedVehicle ? c->raycastedVehicle->sceneObject().name() : "none") << ", reversing "
            << c->reversing() << ", passing " << c->passingObstacle;
      }
    }
    EXPECT_GT(active, 0) << "no traffic drove";
    EXPECT_GT(police, 0) << "no police car drove";
  }
};

// Under a minute of wall time with nothing drawn.
TEST_F(GameplayRun, TrafficAndPoliceDriveTheCityForTenMinutesWithoutLosingACar) { Drive(10); }

}  // namespace
