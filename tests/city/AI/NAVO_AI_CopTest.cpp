/*
 * Follows a police car through spotting a wanted player, chasing, busting, being wrecked and being
 * restored. Most tests place a cop built in code beside the gameplay player, set felony, damage or
 * speed by hand, and step the cop through Tick or by running the world. Results are read in three
 * places: the cop, the traffic car it takes over, and the player. The traffic car's ignoreInputs
 * and useWaypointNavigation show who is driving, so many tests check that they change when a chase
 * starts and change back when it ends. The tests outside the fixture build their own world and
 * cover the cops manager.
 */
#include "../CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/NAVO_Events.h"
#include "city/Player/NAVO_Player.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_PoliceLights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

using city_test::Subscription;
using engine::Vector3;

namespace {

// The gameplay scene's player beside police traffic cars built in code.
class NAVO_AI_CopTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    gm = &MakeGameplay();
    // The world runs for 0.3 s before the player is read from the gameplay manager. The cops
    // manager has to exist by the end of SetUp, because Cop() registers every car with it.
    Seconds(0.3f);
    p = gm->player.get();
    ASSERT_NE(p, nullptr);
    car = p->CarController();
    cops = &world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
  }
  // A police traffic car `distance` m to the player's side, with siren sound and lights.
  NAVO_AI_Cop& Cop(float distance) {
    auto& obj = world.CreateObject("Police");
    obj.transform().SetPosition(p->transform().position() + Vector3{distance, 0, 0});
    // The body and the traffic car go on before the police component, which drives the car through
    // them. Gravity is off so the car keeps its height and its distance to the player when a test
    // runs whole frames.
    auto& body = obj.AddComponent<engine::RigidBody>();
    body.useGravity = false;
    auto& traffic = obj.AddComponent<ZELM_CarController>();
    traffic.maximumSpeed = 160;
    auto& cop = obj.AddComponent<NAVO_AI_Cop>();
    cop.sirenAudio.Reset(&obj.CreateChild("AudioSource_Siren").AddComponent<engine::AudioSource>());
    cop.sirenAudio->loop = true;
    cop.policeSiren.Reset(&obj.CreateChild("Siren").AddComponent<VEKO_PoliceLights>());
    cops->AddNewCop(&cop);
    return cop;
  }
  // One physics step and one frame of the police car alone, with the player's car at `kmh`.
  void Tick(NAVO_AI_Cop& cop, float kmh) {
    // The cop's two steps are called directly and the world does not advance, so no other
    // component can change the speed set here before the cop reads it.
    car->speed = kmh;
    cop.FixedUpdate();
    cop.Update();
  }
  // Speed and impulse are separate arguments, so a test can hold one fixed and vary the other to
  // find which of them decides.
  static engine::Collision Hit(float relativeSpeed, float impulse) {
    engine::Collision c;
    c.relativeVelocity = {relativeSpeed, 0, 0};
    c.impulse = {0, 0, impulse};
    return c;
  }

  NAVO_GameplayManager* gm = nullptr;
  NAVO_Player* p = nullptr;
  VEKO_CarController* car = nullptr;
  NAVO_CopsManager* cops = nullptr;
};

}  // namespace

TEST_F(NAVO_AI_CopTest, ChasesAWantedPlayerWithinItsRadiusOnly) {
  struct Case {
    float distance, felony;
    bool listed, chased;
  };
  // Being listed depends on distance and being chased needs felony too. At 99 m the player is
  // listed with either felony, but 24.9 starts no chase while 30 does; at 101 m even 30 does not
  // get the player listed.
  for (Case k : {Case{99, 30, true, true}, Case{99, 24.9f, true, false}, Case{101, 30, false, false}}) {
    auto& cop = Cop(k.distance);
    p->felony = k.felony;
    Tick(cop, 0);
    EXPECT_EQ(cop.targetsInZone.size(), k.listed ? 1u : 0u) << k.distance << " " << k.felony;
    EXPECT_EQ(cop.InPursue(), k.chased) << k.distance << " " << k.felony;
    EXPECT_EQ(cop.sirenAudio->enabled(), k.chased);
    EXPECT_EQ(cop.policeSiren->sirenMode == VEKO_PoliceLights::SirenMode::On, k.chased);
    EXPECT_EQ(cop.trafficCar()->useWaypointNavigation, !k.chased);
    // The cop of a finished case is switched off so that it does not stay behind as a second
    // pursuer in the next one.
    cop.sceneObject().SetActive(false);
  }
}

TEST_F(NAVO_AI_CopTest, AWreckedOrSwitchedOffPlayerIsDroppedEitherWay) {
  auto& cop = Cop(20);
  p->felony = 30;
  Tick(cop, 0);
  ASSERT_TRUE(cop.InPursue());
  p->damage = 100;  // wrecked but still active
  Tick(cop, 0);
  EXPECT_FALSE(cop.InPursue());
  EXPECT_TRUE(cop.targetsInZone.empty());
  p->damage = 0;
  // One tick is enough to take up the chase again once the damage is gone, so being dropped leaves
  // no lasting mark on the player.
  Tick(cop, 0);
  ASSERT_TRUE(cop.InPursue());
  p->SetEnabled(false);
  p->sceneObject().SetActive(false);  // alive but switched off
  // Only the physics step is run: it must drop a switched-off player by itself, without waiting
  // for Update.
  cop.FixedUpdate();
  EXPECT_FALSE(cop.InPursue());
}

TEST_F(NAVO_AI_CopTest, BustsOnlyANearSlowPlayer) {
  struct Case {
    float distance, kmh;
    bool busting;
  };
  // The speed limit includes 20 km/h and excludes 21. Reversing at 20 counts the same, so it is
  // the size of the speed that matters. At 16 m the player is out of reach even at 5 km/h.
  for (Case k : {Case{10, 21, false}, Case{10, 20, true}, Case{10, -20, true}, Case{16, 5, false}}) {
    auto& cop = Cop(k.distance);
    p->felony = 30;
    // Busting is cleared for each case; otherwise progress made in the third case could still show
    // in the fourth, which expects none.
    p->busting = 0;
    Tick(cop, k.kmh);
    EXPECT_EQ(p->busting > 0, k.busting) << k.distance << " " << k.kmh;
    cop.sceneObject().SetActive(false);
  }
}

TEST_F(NAVO_AI_CopTest, AimsAheadOfThePlayerByItsSpeed) {
  auto& cop = Cop(30);
  p->felony = 30;
  const Vector3 at = p->transform().position();
  const Vector3 forward = p->transform().forward();
  // The lead is a tenth of a metre for each km/h, with its sign: 100 km/h puts the target 10 m in
  // front, and reversing at 50 puts it 5 m behind.
  for (auto [kmh, ahead] : {std::pair{100.0f, 10.0f}, std::pair{-50.0f, -5.0f}}) {
    Tick(cop, kmh);
    const Vector3 d = cop.navigatorAgent()->destination() - at;
    // The dot product keeps just the part of the offset along the player's heading, which is where
    // the lead is applied.
    EXPECT_NEAR(Vector3::Dot(d, forward), ahead, 1e-3f) << kmh;
  }
}

TEST_F(NAVO_AI_CopTest, ForwardThrottleFallsOverTheLastTenthAndHardSteeringCutsIt) {
  auto& cop = Cop(30);
  p->felony = 30;
  ZELM_CarController& traffic = *cop.trafficCar();
  // The player lies straight to the police car's left, so the agent asks for full steering after one plan.
  cop.transform().LookAt(cop.transform().position() + Vector3{0, 0, 1});
  Tick(cop, 0);
  traffic.currentSpeed = 0.95f * traffic.maximumSpeed;
  cop.Navigation();
  EXPECT_NEAR(std::fabs(cop.steerInput), 1, 1e-4f);
  EXPECT_EQ(cop.throttleInput, 0);  // above 30 km/h: the steering brake of 1/3 passes 0.25
  EXPECT_NEAR(cop.brakeInput, 1.0f / 3, 1e-4f);
  // Below 30 km/h hard steering no longer brakes, so the same full lock now goes with full
  // throttle and the car can turn out of a standstill.
  traffic.currentSpeed = 25;
  cop.Navigation();
  EXPECT_EQ(cop.throttleInput, 1);
  EXPECT_EQ(cop.brakeInput, 0);
  cop.transform().LookAt(p->transform().position());
  // This call, still at 25 km/h, lets the agent plan for the new heading, so the throttle checked
  // after the next call is not cut by the old steering.
  cop.Navigation();
  // With a maximum of 160 the throttle falls from 1 at 144 km/h to 0 at 160. At 152, halfway
  // through that range, it is 0.5.
  traffic.currentSpeed = 0.95f * traffic.maximumSpeed;
  cop.Navigation();
  EXPECT_NEAR(cop.throttleInput, 0.5f, 1e-3f);
}

TEST_F(NAVO_AI_CopTest, HardHitsDamageAndAWreckStopsSilentAndHarmlessUntilRestored) {
  auto& cop = Cop(10);
  int events = 0;
  Subscription sub(NAVO_Events::OnCollision, [&](float) { ++events; });
  // Both hits carry an impulse of 6000 and differ in speed alone: 4.9 is ignored, without damage
  // or event, while 6 costs 5 points, or one point per 1200 of impulse.
  cop.OnCollisionEnter(Hit(4.9f, 6000));
  EXPECT_EQ(cop.damage, 0);
  EXPECT_EQ(events, 0);
  cop.OnCollisionEnter(Hit(6, 6000));
  EXPECT_FLOAT_EQ(cop.damage, 5);
  EXPECT_EQ(events, 1);

  p->felony = 30;
  Tick(cop, 0);
  ASSERT_TRUE(cop.InPursue());
  // On the same scale this hit is worth 200 points, so it also checks that damage stops at 100.
  cop.OnCollisionEnter(Hit(30, 1200 * 200));
  EXPECT_EQ(cop.damage, 100);
  // The player stands still 10 m away, where a working cop would start a bust, so busting staying
  // at 0 shows that the wreck has stopped acting.
  p->busting = 0;
  for (int i = 0; i < 5; ++i) Tick(cop, 0);
  EXPECT_FALSE(cop.InPursue());
  EXPECT_EQ(p->busting, 0);
  EXPECT_FALSE(cop.sirenAudio->enabled());
  EXPECT_EQ(cop.trafficCar()->throttleInput, 0);
  EXPECT_EQ(cop.trafficCar()->brakeInput, 1);
  EXPECT_TRUE(cop.trafficCar()->ignoreInputs);
  cop.OnCollisionEnter(Hit(30, 6000));
  EXPECT_EQ(cop.damage, 100);

  cops->RestoreCop(&cop);
  // The felony is cleared before the tick; a player still wanted would be chased again at once,
  // and the traffic car would go on ignoring its own inputs.
  p->felony = 0;
  Tick(cop, 0);
  EXPECT_FALSE(cop.trafficCar()->ignoreInputs);  // the traffic car drives itself again
  EXPECT_TRUE(cop.trafficCar()->useWaypointNavigation);
}

TEST_F(NAVO_AI_CopTest, TheEndOfAChaseHandsTheTrafficCarItsInputsBack) {
  auto& cop = Cop(50);
  p->felony = 30;
  Tick(cop, 0);
  ASSERT_TRUE(cop.trafficCar()->ignoreInputs);
  EXPECT_FALSE(cop.trafficCar()->useWaypointNavigation);
  p->felony = 0;
  Tick(cop, 0);
  EXPECT_FALSE(cop.InPursue());
  EXPECT_FALSE(cop.trafficCar()->ignoreInputs);
  EXPECT_TRUE(cop.trafficCar()->useWaypointNavigation);
  EXPECT_EQ(cop.trafficCar()->direction, 1);
  // Switched off mid-chase (the traffic pool's reset): back as plain traffic.
  p->felony = 30;
  Tick(cop, 0);
  // No tick follows: switching the object off must itself end the chase, or a pooled car would
  // return still waiting for inputs from a cop that no longer drives it.
  cop.sceneObject().SetActive(false);
  EXPECT_FALSE(cop.trafficCar()->ignoreInputs);
  EXPECT_FALSE(cop.InPursue());
}

TEST_F(NAVO_AI_CopTest, AWantedPlayerIsChasedWithTheSirenAndBusted) {
  auto tmpl = engine::Assets::Template("city/NAVO_PoliceCar");
  ASSERT_TRUE(tmpl);
  engine::SceneObject* obj =
      world.Instantiate(*tmpl, p->transform().position() + Vector3{10, -0.5f, 0}, engine::Quaternion::identity());
  ASSERT_NE(obj, nullptr);
  auto* cop = obj->GetComponent<NAVO_AI_Cop>();
  ASSERT_NE(cop, nullptr);
  ASSERT_NE(cop->trafficCar(), nullptr);
  ASSERT_NE(cop->sirenAudio.get(), nullptr);
  ASSERT_NE(cop->policeSiren.get(), nullptr);
  EXPECT_EQ(cop->trafficCar()->wheels.size(), 4u);
  cops->AddNewCop(cop);
  int busted = 0;
  Subscription sub(NAVO_Events::OnLocalPlayerBusted, [&](NAVO_Player*) { ++busted; });
  // These frames run with the cop registered and the player not yet wanted, so the chase seen
  // later comes from the felony and not from the cop being near.
  Frames(5);
  EXPECT_FALSE(cop->InPursue());
  EXPECT_FALSE(cop->sirenAudio->enabled());
  p->felony = 30;
  Frames(2);
  EXPECT_TRUE(cop->InPursue());
  EXPECT_TRUE(p->inPursue);
  EXPECT_TRUE(cop->sirenAudio->enabled());
  EXPECT_TRUE(cop->sirenAudio->isPlaying());
  EXPECT_EQ(cop->policeSiren->sirenMode, VEKO_PoliceLights::SirenMode::On);
  EXPECT_TRUE(cop->trafficCar()->ignoreInputs);
  EXPECT_FALSE(cop->trafficCar()->useWaypointNavigation);
  // The loop ends at the first bust and gives up after 400 frames, so a cop that never succeeds
  // fails the next check instead of hanging the test.
  for (int i = 0; i < 400 && !p->busted; ++i) Frames(1);
  EXPECT_TRUE(p->busted);
  EXPECT_EQ(busted, 1);
  // The cop must have stopped the player without a collision hard enough to damage itself.
  EXPECT_EQ(cop->damage, 0);
}

TEST(NAVO_CopsManagerRestore, WrecksComeBackOnlyOutOfSightOfEveryOtherCar) {
  struct Case {
    const char* name;
    float playerDistance;  ///< m; < 0 for no other car at all
    float damage;
    bool restored;
  };
  // Another car 150 m away still prevents a restore and one at 200 m does not. The 99 damage case
  // has its watcher even farther off, so the missing wreck is the one thing that stops it.
  const Case cases[] = {
      {"player near", 150, 100, false},
      {"player far", 200, 100, true},
      {"not wrecked", 300, 99, false},
      {"no cars", -1, 100, true},
  };
  for (const Case& k : cases) {
    // Each case gets a world of its own, so cars and cops from the case before cannot affect the
    // distances.
    engine::World world;
    VEKO_SceneManager* registry = VEKO_SceneManager::Instance();
    auto& manager = world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
    auto& obj = world.CreateObject("Police");
    obj.AddComponent<engine::RigidBody>().useGravity = false;
    obj.AddComponent<ZELM_CarController>();
    auto& cop = obj.AddComponent<NAVO_AI_Cop>();
    // A second police car close by never counts as a watcher.
    auto& other = world.CreateObject("OtherPolice");
    other.transform().SetPosition({50, 0, 0});
    auto& otherCop = other.AddComponent<NAVO_AI_Cop>();
    manager.AddNewCop(&cop);
    manager.AddNewCop(&otherCop);
    if (k.playerDistance >= 0) {
      auto& player = world.CreateObject("Player");
      player.transform().SetPosition({0, 0, k.playerDistance});
      registry->allVehicles.emplace_back(&player.AddComponent<VEKO_CarController>());
    }
    // This car is on the same vehicle list as the player's and just 50 m from the wreck, so it
    // would block the restore in each case if police cars were not left out.
    registry->allVehicles.emplace_back(&other.AddComponent<VEKO_CarController>());
    cop.damage = k.damage;
    manager.CheckCopsToRestore();
    EXPECT_EQ(cop.damage == 0, k.restored) << k.name;
    if (k.restored) {
      // Held still for one physics step through the traffic car's body.
      EXPECT_TRUE(cop.Body()->isKinematic);
      world.Run(2, 0.02f);
      EXPECT_FALSE(cop.Body()->isKinematic);
    }
  }
}

TEST_F(NAVO_AI_CopTest, AStuckChaseBacksOutAfterTwoSecondsUntilFour) {
  auto& cop = Cop(40);
  p->felony = 30;
  ZELM_CarController& traffic = *cop.trafficCar();
  traffic.currentSpeed = 0;
  Seconds(2.1f);
  EXPECT_TRUE(cop.reversingNow());
  // Backing out is done with full throttle and no brake; the direction of -1 is what turns that
  // throttle into reverse.
  EXPECT_EQ(cop.throttleInput, 1);
  EXPECT_EQ(cop.brakeInput, 0);
  EXPECT_EQ(traffic.direction, -1);
  // This brings the total to 4.1 s, just past the end of the reversing phase that began at 2 s.
  Seconds(2);
  EXPECT_FALSE(cop.reversingNow());
  EXPECT_EQ(traffic.direction, 1);
}

TEST_F(NAVO_AI_CopTest, TheClosestWaypointWinsAndTheEarlierOnATie) {
  // Any framework vehicle on a car with an AI add-on.
  auto& obj = world.CreateObject("Racer");
  obj.AddComponent<VEKO_CarController>();
  auto& addons = obj.CreateChild("Addons").AddComponent<VEKO_OtherAddons>();
  auto& ai = addons.sceneObject().CreateChild("AI").AddComponent<VEKO_AI>();
  auto& vehicle = obj.AddComponent<NAVO_AI_Cop>();
  auto& route = world.CreateObject("Route");
  const float distances[] = {5, 3, 3};
  for (float d : distances)
    route.CreateChild("WP").AddComponent<VEKO_Waypoint>().transform().SetPosition(Vector3{0, 0, d});
  auto& container = route.AddComponent<VEKO_AIWaypointsContainer>();
  vehicle.waypointPath.Reset(&container);
  // The index starts on the later of the two waypoints at 3 m, so ending on 1 proves that the tie
  // is resolved by order and not by keeping the current one.
  ai.currentWaypointIndex = 2;
  vehicle.GetClosestWaypoint();
  EXPECT_EQ(ai.currentWaypointIndex, 1);
  // Without a path the index falls back to 0 and an error naming the object is logged, instead of
  // the call failing.
  vehicle.waypointPath.Reset(nullptr);
  vehicle.GetClosestWaypoint();
  EXPECT_EQ(ai.currentWaypointIndex, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Waypoint Path is not selected on the Racer."));
}

// The traffic package sits below the framework: its spawner reaches the police and the mission events only
// through the hooks the framework fills.
TEST(NAVO_CopsManagerTraffic, SpawnerPoliceAndMissionEventsReachTheTrafficPackage) {
  using Registration = ZELM_TrafficSpawner::PoliceRegistration;
  engine::World world;
  auto& manager = world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
  // The hook is tested before use because the calls below go through it, and an empty one could
  // not be called.
  ASSERT_TRUE(ZELM_TrafficSpawner::registerPolice);
  auto& plain = world.CreateObject("Taxi").AddComponent<ZELM_CarController>();
  EXPECT_EQ(ZELM_TrafficSpawner::registerPolice(plain), Registration::NoPoliceComponent);
  auto& police = world.CreateObject("Police");
  auto& car = police.AddComponent<ZELM_CarController>();
  auto& cop = police.AddComponent<NAVO_AI_Cop>();
  EXPECT_EQ(ZELM_TrafficSpawner::registerPolice(car), Registration::Added);
  // A count of one also shows that the taxi was turned away and not just reported differently.
  ASSERT_EQ(manager.allCops.size(), 1u);
  EXPECT_EQ(manager.allCops[0].get(), &cop);

  int changed = 0, completed = 0;
  auto a = ZELM_TrafficSpawner::OnMissionChangedSignal.Add([&] { ++changed; });
  auto b = ZELM_TrafficSpawner::OnMissionCompletedSignal.Add([&] { ++completed; });
  NAVO_Events::Event_OnMissionChanged();
  NAVO_Events::Event_OnMissionCompleted();
  // The signals are static and outlive this test, while the handlers hold references to local
  // counters. Left connected, they would write to dead variables the next time an event is raised.
  ZELM_TrafficSpawner::OnMissionChangedSignal.Remove(a);
  ZELM_TrafficSpawner::OnMissionCompletedSignal.Remove(b);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(completed, 1);
}
