/*
 * Plays race and pursuit missions from marker to result, and tests the parts they rest on: nearest
 * waypoint, distance travelled, opponent damage and setup errors. The fixture lays a straight
 * route of four waypoints, builds opponent cars, and starts a mission by entering a marker
 * connected to it. Missions are built on a switched-off object so their parts are wired up before
 * they wake. Cars are moved by transport instead of driving, and contacts and finish triggers are
 * mostly raised by hand.
 */
#include "CityTest.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Pursuit.h"
#include "city/Missions/NAVO_MissionObjective_Pursuit_Vehicle.h"
#include "city/Missions/NAVO_MissionObjective_Race.h"
#include "city/Missions/NAVO_MissionObjective_Race_Finisher.h"
#include "city/Missions/NAVO_MissionObjective_Race_Vehicle.h"
#include "city/Missions/NAVO_RacePositioner.h"
#include "city/Player/NAVO_Player.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

// Makes a contact whose speed and impulse magnitudes are exactly the two arguments.
engine::Collision Hit(float relativeSpeed, float impulse) {
  engine::Collision c;
  c.relativeVelocity = {relativeSpeed, 0, 0};
  c.impulse = {0, 0, impulse};
  return c;
}

}  // namespace

class RaceAndPursuitTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    gm = &MakeGameplay();
    Seconds(0.3f);
    // A straight route north along x = 100, waypoints every 50 m.
    engine::SceneObject& route = world.CreateObject("Route");
    for (int i = 0; i < 4; ++i)
      route.CreateChild("WP" + std::to_string(i))
          .AddComponent<VEKO_Waypoint>()
          .transform()
          .SetPosition({100, 0.6f, 50.0f * i});
    // The container comes after its waypoints, and the explicit call gathers them in child order,
    // so index i lies at z = 50 i.
    path = &route.AddComponent<VEKO_AIWaypointsContainer>();
    path->GetAllWaypoints();
  }

  // A car of the mission kind V below `parent`, with an AI driver unless told otherwise.
  template <class V>
  V& Opponent(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, bool withAI = true) {
    engine::SceneObject& o = parent.CreateChild(name);
    o.transform().SetPosition(at);
    auto& rb = o.AddComponent<engine::RigidBody>();
    // There may be no ground under the places where tests put these cars, so they must not fall.
    rb.useGravity = false;
    o.AddComponent<engine::BoxCollider>().size = {2, 1, 4};
    o.AddComponent<VEKO_CarController>();
    if (withAI)
      o.CreateChild("Addons").AddComponent<VEKO_OtherAddons>().sceneObject().CreateChild("AI").AddComponent<VEKO_AI>();
    // The mission component goes on last: on an active object it wakes at once and looks for its
    // driver and path.
    return o.AddComponent<V>();
  }

  // Builds a race that stays switched off until its marker is entered. Racers start 10 m before
  // the first waypoint at x = 96, 100, 104 and so on; with 0 racers the race is deliberately
  // incomplete.
  NAVO_MissionObjective_Race& Race(int racers) {
    engine::SceneObject& o = world.CreateObject("Race");
    o.SetActive(false);
    for (int i = 0; i < racers; ++i)
      Opponent<NAVO_MissionObjective_Race_Vehicle>(o, "Racer" + std::to_string(i), {96.0f + 4 * i, 0.6f, -10});
    auto& finish = o.CreateChild("Finish").AddComponent<NAVO_MissionObjective_Race_Finisher>();
    auto& race = o.AddComponent<NAVO_MissionObjective_Race>();
    race.waypointPath.Reset(path);
    race.finisher.Reset(&finish);
    return race;
  }

  // Makes a new marker per call, so a test can enter the same mission twice. The frame afterwards
  // lets the mission begin, with the countdown still running.
  void Enter(ANAVO_Mission& mission) {
    auto& marker = world.CreateObject("Marker").AddComponent<NAVO_Marker>();
    marker.connectedMission.Reset(&mission);
    gm->EnteredMarker(&marker);
    Frames(1);
  }
  // Moves the car through the vehicle package instead of writing the transform.
  static void MoveTo(ANAVO_Vehicle& v, engine::Vector3 at) {
    VEKO::Transport(v.CarController(), at, engine::Quaternion::identity());
  }
  void MovePlayerTo(engine::Vector3 at) {
    VEKO::Transport(gm->player->CarController(), at, engine::Quaternion::identity());
  }
  static bool CanDrive(ANAVO_Vehicle& v) { return v.CarController()->canControl; }
  engine::Collider& PlayerCollider() { return *gm->player->GetComponent<engine::BoxCollider>(); }

  NAVO_GameplayManager* gm = nullptr;
  VEKO_AIWaypointsContainer* path = nullptr;
};

TEST_F(RaceAndPursuitTest, NearestWaypointPrefersTheEarlierOnATie) {
  // Distances 5, 3, 3 from the car.
  engine::SceneObject& route = world.CreateObject("Tie");
  for (float z : {5.0f, 3.0f, -3.0f})
    route.CreateChild("W").AddComponent<VEKO_Waypoint>().transform().SetPosition({0, 0, z});
  // Child order gives the waypoints at distances 5, 3 and 3 the indices 0, 1 and 2; the tie
  // between the last two must go to 1.
  auto& tie = route.AddComponent<VEKO_AIWaypointsContainer>();
  tie.GetAllWaypoints();
  // This car wakes without a path and switches itself off, so GetClosestWaypoint is called
  // directly.
  auto& car = Opponent<NAVO_MissionObjective_Race_Vehicle>(world.CreateObject("Holder"), "Car", {0, 0, 0});
  car.waypointPath.Reset(&tie);
  auto& p = car.sceneObject().AddComponent<NAVO_RacePositioner>();
  p.waypointPath.Reset(&tie);
  p.GetClosestWaypoint();
  EXPECT_EQ(p.currentWaypointIndex, 1);
  car.GetClosestWaypoint();
  // The driver reports an index once the vehicle package has its route.
  EXPECT_EQ(navo_route::WaypointIndex(*car.AI()), 1);
}

TEST_F(RaceAndPursuitTest, PositionerCountsSegmentsOfPassedWaypointsAndLoops) {
  auto& car = world.CreateObject("Car");
  car.transform().SetPosition({100, 0.6f, 0});  // exactly on waypoint 0
  auto& p = car.AddComponent<NAVO_RacePositioner>();
  p.waypointPath.Reset(path);
  p.GetClosestWaypoint();
  Frames(2);
  EXPECT_EQ(p.currentWaypointIndex, 0);  // at distance 0 a waypoint is not passed
  // Half a metre away counts as passed, and the index moves on to 1.
  car.transform().SetPosition({100, 0.6f, 0.5f});
  Frames(1);
  EXPECT_EQ(p.currentWaypointIndex, 1);
  EXPECT_FLOAT_EQ(p.totalDistance, 0);  // the first waypoint has no segment before it
  car.transform().SetPosition({100, 0.6f, 45});
  Frames(1);
  // 5 m short of waypoint 1 is close enough to pass it, which adds the whole 50 m segment before
  // it, not the 45 m actually covered.
  EXPECT_FLOAT_EQ(p.totalDistance, 50);
  EXPECT_FLOAT_EQ(p.distanceToWaypoint, 5);
  // The waypoints are visited one after the other, as the positioner checks just the current one.
  for (float z : {100.0f, 150.0f}) {
    car.transform().SetPosition({100, 0.6f, z - 1});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(p.totalDistance, 150);
  // After the last of four waypoints the index stands at 4, one past the end, for a frame before
  // it returns to 0.
  EXPECT_EQ(p.currentWaypointIndex, 4);
  Frames(1);
  EXPECT_EQ(p.currentWaypointIndex, 0);  // round the loop again
}

TEST_F(RaceAndPursuitTest, PositionerWithoutAPathSwitchesItselfOff) {
  auto& p = world.CreateObject("Car").AddComponent<NAVO_RacePositioner>();
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Waypoint Path is not selected for Car!"));
  // No waypoint was chosen, so the index keeps its -1.
  EXPECT_EQ(p.currentWaypointIndex, -1);
  EXPECT_FALSE(p.enabled());
}

TEST_F(RaceAndPursuitTest, OpponentDamageFromHardHits) {
  struct Case {
    float before, speed, impulse, mp, after;
    bool wrecked;
  };
  const Case cases[] = {
      {0, 4.9f, 1e7f, 1, 0, false},      // too slow, however hard
      {0, 5, 250000, 1, 25, false},      // |impulse| / 10000 x multiplier
      {0, 10, 250000, 2, 50, false},     //
      {99, 10, 50000, 1, 100, true},     // above 100: capped and wrecked
      {95, 10, 50000, 1, 100, true},     // exactly 100 is no longer alive, so it is wrecked too
      {100, 10, 250000, 1, 100, false},  // a wreck takes no more hits
  };
  engine::SceneObject& holder = world.CreateObject("Holder");
  auto& car = Opponent<NAVO_MissionObjective_Pursuit_Vehicle>(holder, "Target", {0, 0.6f, 60});
  for (const Case& c : cases) {
    car.damage = c.before;
    car.damageMP = c.mp;
    // A wreck in one row takes control away, so it is given back before the next row.
    car.CarController()->canControl = true;
    car.OnCollisionEnter(Hit(c.speed, c.impulse));
    EXPECT_FLOAT_EQ(car.damage, c.after) << c.before << " " << c.speed;
    EXPECT_EQ(CanDrive(car), !c.wrecked) << c.before << " " << c.speed;
  }
  // The car woke without a path and switched itself off; with a path set it can be enabled and run
  // its per-frame logic.
  car.waypointPath.Reset(path);
  car.SetEnabled(true);
  // Damage written past the limit, without a hit, is brought down to 100 by the next frame.
  car.damage = 140;
  Frames(1);
  EXPECT_FLOAT_EQ(car.damage, 100);
}

TEST_F(RaceAndPursuitTest, OpponentWithoutDriverOrPathSwitchesItsComponentOff) {
  engine::SceneObject& holder = world.CreateObject("Holder");
  // Switched off while the cars are built, so that they wake with their final paths and not at the
  // moment they are added.
  holder.SetActive(false);
  auto& noAI = Opponent<NAVO_MissionObjective_Race_Vehicle>(holder, "NoAI", {0, 0.6f, 60}, false);
  noAI.waypointPath.Reset(path);
  auto& noPath = Opponent<NAVO_MissionObjective_Race_Vehicle>(holder, "NoPath", {5, 0.6f, 60});
  auto& fine = Opponent<NAVO_MissionObjective_Race_Vehicle>(holder, "Fine", {100, 0.6f, 60});
  fine.waypointPath.Reset(path);
  holder.SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "AI component couldn't found on NoAI. Be sure this racer has AI controller component."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Waypoint path is not selected for NoPath. Be sure this racer has a valid waypoint path."));
  EXPECT_FALSE(noAI.enabled());
  EXPECT_FALSE(noPath.enabled());
  EXPECT_TRUE(fine.enabled());
  // Nearest to (100, 0.6, 60) is the waypoint at 50 m.
  // The driver reports an index once the vehicle package has its route.
  EXPECT_EQ(navo_route::WaypointIndex(*fine.AI()), 1);
}

TEST_F(RaceAndPursuitTest, PlayersPlaceComesFromTheDistanceTravelled) {
  auto& race = Race(3);
  Enter(race);
  ASSERT_EQ(race.racers.size(), 3u);
  // Three racers and the player, who comes first in the list.
  ASSERT_EQ(race.positioners.size(), 4u);
  EXPECT_EQ(race.positioners[0]->sceneObject().name(), gm->player->sceneObject().name());
  // The progress of a race is a place, so its maximum is the number of cars.
  EXPECT_FLOAT_EQ(race.missionProgressMax, 4);
  for (const auto& r : race.racers) EXPECT_FALSE(CanDrive(*r));  // frozen through the countdown
  // Long enough for the countdown to end and hand over control.
  Seconds(0.2f);
  for (const auto& r : race.racers) EXPECT_TRUE(CanDrive(*r));
  // Racer 0 reaches 150 m, the player 100 m, the others stay at the start.
  for (float z : {0.0f, 50.0f, 100.0f, 150.0f}) {
    // Each stop is 2 m short of a waypoint, near enough to pass it. Jumping straight to the last
    // would leave the earlier ones uncounted.
    MoveTo(*race.racers[0], {100, 0.6f, z - 2});
    if (z <= 100) MovePlayerTo({100, 0.6f, z - 2});
    Frames(2);
  }
  // Racer 0 has 150 m, the player 100 m and the other two none, so the player is second.
  EXPECT_FLOAT_EQ(race.missionProgress, 2);
  EXPECT_EQ(race.missionTargetPosition, engine::Vector3(100, 0.6f, 150));  // the player's next waypoint
  EXPECT_EQ(race.remainingRacers, 3);
}

TEST_F(RaceAndPursuitTest, LastRacerAcrossLosesAndTheNextRaceStartsAfresh) {
  auto& race = Race(2);
  auto& finish = *race.finisher;
  Enter(race);
  Seconds(0.2f);
  MovePlayerTo({100, 0.6f, 48});
  Frames(3);
  // The finish line is told of the crossing directly; the racer itself is still near the start.
  finish.OnTriggerEnter(*race.racers[0]->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(race.racers[0]->finished);
  EXPECT_FALSE(CanDrive(*race.racers[0]));
  EXPECT_FALSE(finish.CheckIfPlayerCanWinTheRace());
  Frames(1);
  EXPECT_TRUE(gm->OnMission());  // one racer is still out there
  // Taken far off the route so that the restart below has to bring it back.
  MoveTo(*race.racers[1], {300, 0.6f, 300});
  finish.OnTriggerEnter(*race.racers[1]->GetComponent<engine::BoxCollider>());
  // The loss is decided in the frame after the last racer crossed.
  Frames(1);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(attribution->Count("Game_Mission_Fail"), 2);
  // The positioners are removed with the race, so that a later race begins with new ones and no
  // distance left over.
  EXPECT_FALSE(gm->player->GetComponent<NAVO_RacePositioner>());
  EXPECT_FALSE(race.racers[0]->GetComponent<NAVO_RacePositioner>());

  MovePlayerTo({20, 0.6f, 0});
  Enter(race);
  for (const auto& r : race.racers) {
    EXPECT_FALSE(r->finished);
    EXPECT_FALSE(CanDrive(*r));
  }
  // The second racer's start is 96 + 4 x 1 = 100.
  EXPECT_NEAR(race.racers[1]->transform().position().x, 100, 1e-3f);  // back at its start
  ASSERT_TRUE(gm->player->GetComponent<NAVO_RacePositioner>());
  EXPECT_FLOAT_EQ(gm->player->GetComponent<NAVO_RacePositioner>()->totalDistance, 0);
  Seconds(0.2f);
  EXPECT_TRUE(gm->OnMission());  // the flags of the last race do not lose this one
}

TEST_F(RaceAndPursuitTest, PlayerAcrossTheLineWinsWhileARacerIsLeft) {
  auto& race = Race(2);
  Enter(race);
  Seconds(0.2f);
  // One racer ahead does not cost the race while the other has yet to cross.
  race.finisher->OnTriggerEnter(*race.racers[0]->GetComponent<engine::BoxCollider>());
  race.finisher->OnTriggerEnter(PlayerCollider());
  // No frame has run since the crossing: a win ends the mission inside the trigger call.
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(attribution->Count("Game_Mission_CompletionTimes"), 2);
  // A finished mission switches its object off, which also hides its cars.
  EXPECT_FALSE(race.sceneObject().activeSelf());
}

TEST_F(RaceAndPursuitTest, RaceWithoutRacersSwitchesItselfOff) {
  auto& race = Race(0);
  Enter(race);
  // The missing racers are noticed when the mission wakes, and CheckErrors reports the same
  // problem without starting it.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Racers couldn't found on this Race"));
  EXPECT_FALSE(race.enabled());
  auto errors = race.CheckErrors();
  ASSERT_TRUE(errors);
  EXPECT_EQ(errors->front(), "Missing racer vehicles, assign or create new racer vehicles in the scene!");
}

TEST_F(RaceAndPursuitTest, PursuitIsWonByWreckingTheTargetAndStartsOverFromItsPose) {
  engine::SceneObject& o = world.CreateObject("Pursuit");
  o.SetActive(false);
  auto& target = Opponent<NAVO_MissionObjective_Pursuit_Vehicle>(o, "Target", {100, 0.6f, 20});
  auto& pursuit = o.AddComponent<NAVO_MissionObjective_Pursuit>();
  pursuit.waypointPath.Reset(path);
  Enter(pursuit);
  // The test assigned no target: the mission found the car below itself and handed it the path.
  EXPECT_EQ(pursuit.pursuitVehicle.get(), &target);
  EXPECT_EQ(target.waypointPath.get(), path);
  EXPECT_FALSE(CanDrive(target));
  Seconds(0.2f);
  EXPECT_TRUE(CanDrive(target));
  target.OnCollisionEnter(Hit(10, 250000));
  MoveTo(target, {100, 0.6f, 80});
  Frames(1);
  // Progress is the target's damage: 250000 / 10000 = 25.
  EXPECT_FLOAT_EQ(pursuit.missionProgress, 25);
  EXPECT_EQ(pursuit.missionTargetPosition, engine::Vector3(100, 0.6f, 80));
  target.damage = 99;
  // 99 + 5 passes 100, so the target is wrecked and stops at once, while the mission notices in
  // its next frame.
  target.OnCollisionEnter(Hit(10, 50000));
  EXPECT_FALSE(CanDrive(target));
  EXPECT_TRUE(gm->OnMission());
  Frames(1);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(attribution->Count("Game_Mission_CompletionTimes"), 2);

  Enter(pursuit);
  EXPECT_FLOAT_EQ(target.damage, 0);
  // The pose is the one the target had when the mission was first set up, not the one it was moved
  // to.
  EXPECT_NEAR(target.transform().position().z, 20, 1e-3f);
  EXPECT_FALSE(CanDrive(target));
  EXPECT_FLOAT_EQ(pursuit.missionProgress, 0);
}

TEST_F(RaceAndPursuitTest, SetRacerReplacesTheRacerBelowAndListsEachCarOnce) {
  auto& race = Race(1);
  // The race is still switched off, so the search has to include inactive objects.
  engine::Ref<ANAVO_Vehicle> old(race.sceneObject().GetComponentInChildren<ANAVO_Vehicle>(true));
  ASSERT_TRUE(old);
  auto& fresh = Opponent<NAVO_MissionObjective_Race_Vehicle>(race.sceneObject(), "Fresh", {90, 0.6f, -10});
  race.SetRacer(&fresh);
  // The reference is empty without a frame in between, so the old racer was destroyed immediately.
  EXPECT_FALSE(old);
  ASSERT_EQ(race.racers.size(), 1u);
  EXPECT_EQ(race.racers[0].get(), &fresh);
  auto& outside = Opponent<NAVO_MissionObjective_Race_Vehicle>(world.CreateObject("Lot"), "Outside", {0, 0.6f, 90});
  race.SetRacer(&outside);
  EXPECT_EQ(race.racers.size(), 1u);  // the one below was replaced by the one from outside
  EXPECT_EQ(race.racers[0].get(), &outside);
}

TEST_F(RaceAndPursuitTest, SetVehicleReplacesThePursuitTarget) {
  engine::SceneObject& o = world.CreateObject("Pursuit");
  o.SetActive(false);
  engine::Ref<ANAVO_Vehicle> old(&Opponent<NAVO_MissionObjective_Pursuit_Vehicle>(o, "Old", {0, 0.6f, 90}));
  auto& pursuit = o.AddComponent<NAVO_MissionObjective_Pursuit>();
  auto& fresh = Opponent<NAVO_MissionObjective_Pursuit_Vehicle>(world.CreateObject("Lot"), "Fresh", {5, 0.6f, 90});
  // The new target comes from outside the mission's object, and the old one below it is destroyed.
  pursuit.SetVehicle(&fresh);
  EXPECT_FALSE(old);
  EXPECT_EQ(pursuit.pursuitVehicle.get(), &fresh);
  auto errors = pursuit.CheckErrors();
  ASSERT_TRUE(errors);
  // The path is the one thing still missing, so the list holds exactly one message.
  EXPECT_EQ(*errors,
            std::vector<std::string>{"Waypoint path is not selected for Pursuit, please select it in the scene "
                                     "or create a new one!"});
}

TEST_F(RaceAndPursuitTest, DrivingThroughTheShippedFinishLineWinsTheRace) {
  auto& race = Race(1);
  // Uses the finish line template named in the settings, with its own collider, in place of the
  // bare component the helper made.
  auto tmpl = engine::Assets::Template(Settings().raceFinisher);
  ASSERT_TRUE(tmpl);
  engine::SceneObject* line = world.Instantiate(*tmpl, &race.sceneObject());
  ASSERT_NE(line, nullptr);
  line->transform().SetPosition({100, 0, 160});
  race.finisher.Reset(line->GetComponent<NAVO_MissionObjective_Race_Finisher>());
  Enter(race);
  Seconds(0.2f);
  // The line learns which race it belongs to when the mission starts; without that link a crossing
  // would have no race to end.
  ASSERT_EQ(race.finisher->mission.get(), &race);
  // The player is put right on the line, and the physics steps of the next frames must raise the
  // trigger, which the other tests do by hand.
  MovePlayerTo({100, 0.6f, 160});
  Frames(3);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(attribution->Count("Game_Mission_CompletionTimes"), 2);
}
