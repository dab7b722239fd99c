/*
 * Runs traffic lights, the vehicle spawner and the demo camera in a small test world and compares
 * their state with values worked out by hand. Lights are moved through simulated time with Seconds
 * and Frames, where one frame adds 0.02 s, so a light's state follows from the seconds its timer
 * has counted. Spawner tests work on the pool, which is ready as soon as the spawner object is
 * switched on, mostly without running any frames. The settings' layer name and the static police
 * hook are shared state, which the tests that change them put back.
 */
#include "TrafficTest.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "traffic/Base/ZELM_Settings.h"
#include "traffic/Demo/ZELM_Demo.h"
#include "traffic/Demo/ZELM_DemoCamera.h"
#include "traffic/Spawner/ZELM_DontSpawnAround.h"

namespace traffic_test {
namespace {

using State = ZELM_TrafficLight::LightState;

class LightTest : public TrafficTest {
 protected:
  // The stop box exists before the light component is added, while triggerCollider is filled in
  // only afterwards. The first test expects both objects on the light layer as soon as this
  // returns, with no frame run in between, so keep this order.
  ZELM_TrafficLight& Light(const char* name) {
    SceneObject& o = world.CreateObject(name);
    SceneObject& box = o.CreateChild("Stop");
    auto& bc = box.AddComponent<BoxCollider>();
    bc.isTrigger = true;
    auto& l = o.AddComponent<ZELM_TrafficLight>();
    l.triggerCollider = &bc;
    return l;
  }
};

TEST_F(LightTest, CyclesRedGreenYellowAndStopsTrafficOnlyOutsideGreen) {
  ZELM_TrafficLight& l = Light("Signal");
  EXPECT_EQ(l.sceneObject().layer(), Layer("ZELM_TrafficLight"));
  EXPECT_EQ(l.triggerCollider->sceneObject().layer(), Layer("ZELM_TrafficLight"));
  // Three lamps: only the one of the current state glows, through every change of state.
  Renderer* lamps[3];
  // Each lamp gets a material of its own, so the emission read back further down belongs to that
  // lamp alone.
  for (Renderer*& r : lamps) {
    r = &l.sceneObject().CreateChild("Lamp").AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>());
  }
  l.redLight = lamps[0];
  l.yellowLight = lamps[1];
  l.greenLight = lamps[2];
  engine::Light* sources[3];
  for (int i = 0; i < 3; ++i) sources[i] = &lamps[i]->sceneObject().AddComponent<engine::Light>();
  l.redLightSource = sources[0];
  l.yellowLightSource = sources[1];
  l.greenLightSource = sources[2];
  // Times count from the light's start. With 30 s red, 20 s green and 2 s yellow the changes fall
  // at 30, 50 and 52 s, and most probes stand 0.1 s (five frames) to either side of one. The last
  // probe, just after 52 + 30 = 82 s, shows that the second cycle keeps the same lengths.
  struct Probe {
    float at;
    State state;
  } probes[] = {{1, State::Red},        {29.9f, State::Red},    {30.1f, State::Green}, {49.9f, State::Green},
                {50.1f, State::Yellow}, {51.9f, State::Yellow}, {52.1f, State::Red},   {82.1f, State::Green}};
  float t = 0;
  for (const Probe& p : probes) {
    // Seconds takes a duration, so only the gap since the last probe is run: from 1 to 29.9 that
    // is 28.9 s.
    Seconds(p.at - t);
    t = p.at;
    EXPECT_EQ(l.lightState, p.state) << "at " << p.at;
    // The box is what holds cars, so it has to be on during yellow as well as red.
    EXPECT_EQ(l.triggerCollider->enabled(), p.state != State::Green) << "at " << p.at;
    // Indexes follow the lamps array (red, yellow, green), which is not the order the states come
    // in.
    const int lit = p.state == State::Red ? 0 : p.state == State::Yellow ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lamps[i]->material()->GetColor("_EmissionColor").a, i == lit ? 1.0f : 0.0f) << "at " << p.at;
      EXPECT_EQ(sources[i]->intensity, i == lit ? 1.0f : 0.0f) << "at " << p.at;
    }
  }
}

TEST_F(LightTest, SlavedLightIsRedWhileItsPartnerMovesAndMutualPartnersAreRefused) {
  ZELM_TrafficLight& lead = Light("Lead");
  ZELM_TrafficLight& slave = Light("Slave");
  slave.waitForThisLight = &lead;
  // The lead is red at 5 s, green at 35 s, yellow at 50.5 and 51.5 s, and red again at 60 s, 8 s
  // into its second cycle. Yellow still counts as moving, so the slave turns green only for the
  // lead's red.
  for (float at : {5.0f, 35.0f, 50.5f, 51.5f, 60.0f}) {
    Seconds(at - Time::time());
    const State expected = lead.lightState == State::Red ? State::Green : State::Red;
    EXPECT_EQ(slave.lightState, expected) << "at " << at;
  }
  // Each waiting for the other: both keep their own timers (and say so once).
  lead.waitForThisLight = &slave;
  // From zero, 31 s takes both past their 30 s of red. If either still followed the other, the two
  // could not both be green.
  lead.timer = slave.timer = 0;
  Seconds(31);
  EXPECT_EQ(lead.lightState, State::Green);
  EXPECT_EQ(slave.lightState, State::Green);
  // One message from each light, although the pair stays linked for some 1550 frames.
  EXPECT_EQ(log.Count("cannot lead it"), 2);
}

// A slaved light is told of its partner's changes: made before its partner (so updated first), moved to
// another partner, and left by a destroyed one, it shows what reading the partner would.
TEST_F(LightTest, SlavedLightFollowsWhicheverPartnerItHasAndOutlivesIt) {
  ZELM_TrafficLight& slave = Light("Slave");
  ZELM_TrafficLight& first = Light("First");
  ZELM_TrafficLight& second = Light("Second");
  second.timer = 20;  // half a cycle off the first
  slave.waitForThisLight = &first;
  // Green answers red, and red answers both green and yellow.
  auto opposite = [](State s) { return s == State::Red ? State::Green : State::Red; };
  for (float at : {5.0f, 35.0f, 51.0f, 60.0f}) {
    Seconds(at - Time::time());
    EXPECT_EQ(slave.lightState, opposite(first.lightState)) << "at " << at;
  }
  slave.waitForThisLight = &second;
  // These times tell the partners apart. At 75 s the second has counted 95 - 52 = 43 s and is
  // green, while the first, at 23 s, is red; at 90 s it is the other way round. A slave still tied
  // to the first would fail at both.
  for (float at : {61.0f, 75.0f, 90.0f, 100.0f}) {
    Seconds(at - Time::time());
    EXPECT_EQ(slave.lightState, opposite(second.lightState)) << "at " << at;
  }
  world.Destroy(&second.sceneObject());
  world.Destroy(&first.sceneObject());
  for (float at : {101.0f, 130.0f}) {
    Seconds(at - Time::time());
    // With no partner left the slave goes by its own timer. The expected state is worked out from
    // that timer as it stands, so the test does not depend on what it counted while the light was
    // led.
    const State own = slave.timer < slave.redTimer                       ? State::Red
                      : slave.timer < slave.redTimer + slave.greenTimer ? State::Green
                                                                         : State::Yellow;
    EXPECT_EQ(slave.lightState, own) << "at " << at;
  }
  EXPECT_EQ(log.Count("cannot lead it"), 0);
}

// Lights come and go while the others keep time: one switched off holds its timer until it is back, one
// destroyed is dropped, one made between frames starts with the next frame.
TEST_F(LightTest, LightsSwitchedOffDestroyedOrAddedLeaveTheOthersOnTime) {
  ZELM_TrafficLight& a = Light("A");
  ZELM_TrafficLight& b = Light("B");
  ZELM_TrafficLight& c = Light("C");
  Seconds(10);
  a.sceneObject().SetActive(false);
  Seconds(25);
  EXPECT_NEAR(a.timer, 10, 0.05f);
  EXPECT_EQ(b.lightState, State::Green);
  a.sceneObject().SetActive(true);
  // The timer goes on from 10 to 31 s, just past red. Had it counted the 25 s spent switched off,
  // it would be at 56 - 52 = 4 s and still red.
  Seconds(21);
  EXPECT_NEAR(a.timer, 31, 0.05f);
  EXPECT_EQ(a.lightState, State::Green);
  EXPECT_FALSE(a.triggerCollider->enabled());

  world.Destroy(&b.sceneObject());
  // By now c is 4 s into its second cycle, far from the wrap at 52 s, where this difference would
  // turn negative.
  const float before = c.timer;
  ZELM_TrafficLight& d = Light("D");
  Frames(1);
  EXPECT_NEAR(c.timer - before, 0.02f, 1e-4f);
  EXPECT_NEAR(d.timer, 0.02f, 1e-6f);
  Seconds(31);
  EXPECT_EQ(d.lightState, State::Green);
}

TEST_F(LightTest, EmptyLayerNameLeavesLayersAlone) {
  ZELM_Settings* s = ZELM_Settings::Instance();
  ASSERT_TRUE(s);
  const std::string kept = s->trafficLightsLayer;
  // The layer is applied while the light is being built, so the name needs to be empty only during
  // the call to Light.
  s->trafficLightsLayer.clear();
  ZELM_TrafficLight& l = Light("Signal");
  s->trafficLightsLayer = kept;
  EXPECT_EQ(l.sceneObject().layer(), 0);
}

class SpawnerTest : public TrafficTest {
 protected:
  // Makes perTemplate copies of each named template; names are given without the "traffic/"
  // prefix. The pool is already filled on return, so callers may read spawnedTrafficVehicles at
  // once.
  ZELM_TrafficSpawner& Spawner(int perTemplate, std::vector<const char*> templates = {"ZELM_Sedan"}) {
    // Built inactive so the pool is made from the entries set below when it is switched on.
    SceneObject& p = world.CreateObject("Spawner");
    p.SetActive(false);
    auto& sp = p.AddComponent<ZELM_TrafficSpawner>();
    for (const char* t : templates) sp.trafficVehicles.push_back({std::string("traffic/") + t, perTemplate});
    sp.radius = 120;
    sp.followType = ZELM_TrafficSpawner::FollowType::Off;
    p.SetActive(true);
    return sp;
  }
};

TEST_F(SpawnerTest, PoliceCopiesWithoutAPoliceManagerOrComponentStayPlainTraffic) {
  // The hook is static and outlives this test's world, hence the copy to put back at the end.
  const auto kept = ZELM_TrafficSpawner::registerPolice;
  ZELM_TrafficSpawner::registerPolice = nullptr;
  {
    // A police copy: the sedan template retyped through a scratch template.
    auto base = Assets::Template("traffic/ZELM_Sedan");
    ASSERT_TRUE(base);
    auto police = std::make_shared<ObjectTemplate>();
    police->root = base->root;
    for (auto& c : police->root["components"])
      if (c["type"] == "ZELM_CarController") c["vehicleType"] = "Police";
    Assets::Add<ObjectTemplate>("traffic/TestPolice", police);
  }
  ZELM_TrafficSpawner& s = Spawner(2, {"TestPolice"});
  EXPECT_EQ(s.spawnedTrafficVehicles.size(), 2u);
  EXPECT_EQ(log.Count("no police manager in the scene"), 2);
  // A manager that answers but turns the car down must give a different message from having no
  // manager; each is logged once per copy, so twice for a pool of two.
  ZELM_TrafficSpawner::registerPolice = [](ZELM_CarController&) {
    return ZELM_TrafficSpawner::PoliceRegistration::NoPoliceComponent;
  };
  s.spawnedTrafficVehicles.clear();
  s.CreateAllVehicles();
  EXPECT_EQ(log.Count("has no police component"), 2);
  ZELM_TrafficSpawner::registerPolice = kept;
}

TEST_F(SpawnerTest, SpotsAreRefusedNearCarsInZonesAndOnForbiddenLanes) {
  BuildGrid(false);
  ZELM_TrafficSpawner& s = Spawner(1, {"ZELM_Sedan", "ZELM_Bus"});
  ZELM_CarController* sedan = nullptr;
  ZELM_CarController* bus = nullptr;
  // Sorts the two cars by type instead of relying on the order in the pool.
  for (auto& c : s.spawnedTrafficVehicles)
    (c->vehicleType == ZELM_VehicleTypes::VehicleType::Bus ? bus : sedan) = c.get();
  ASSERT_TRUE(sedan && bus);
  ZELM_Waypoint* spot = lanes[0].lane->waypoints[1].get();
  // Refusals depend both on where the car stands and on the lane its waypoint belongs to, so the
  // two are set together.
  auto place = [&](ZELM_CarController& car, ZELM_Waypoint* w) {
    car.transform().SetPositionAndRotation(w->transform().position(), w->transform().rotation());
    car.SetWaypoint(w);
  };
  place(*sedan, spot);
  EXPECT_TRUE(s.CheckTraffic(*sedan));
  s.ActivateVehicle(*sedan, true);
  place(*bus, lanes[0].lane->waypoints[1].get());
  EXPECT_FALSE(s.CheckTraffic(*bus));  // within 15 m of the active sedan
  place(*bus, lanes[3].lane->waypoints[2].get());
  EXPECT_TRUE(s.CheckTraffic(*bus));
  lanes[3].lane->supportedBus = false;
  EXPECT_FALSE(s.CheckTraffic(*bus));
  // Allowed again, so that the next refusal can come only from the zone.
  lanes[3].lane->supportedBus = true;
  SceneObject& z = world.CreateObject("NoSpawn");
  z.transform().SetPosition(bus->transform().position());
  z.AddComponent<ZELM_DontSpawnAround>();
  EXPECT_FALSE(s.CheckTraffic(*bus));
  s.ActivateVehicle(*bus, false);
  EXPECT_FALSE(bus->sceneObject().activeSelf());

  // Spawn spots: inside the ring, outside the inner radius, never a waypoint with a link.
  s.closeRadius = 30;
  // Keeps the 30 set by hand; with the flag on, the spawner works out a close radius itself.
  s.autoCalculateCloseRadius = false;
  s.GetClosestWaypoints();
  ASSERT_FALSE(s.waypointsInRadius.empty());
  for (auto& w : s.waypointsInRadius) {
    const float d = Vector3::Distance(w->transform().position(), s.transform().position());
    EXPECT_GT(d, 30);
    EXPECT_LT(d, 120);
    EXPECT_FALSE(w->interConnectionWaypoint);
  }
}

TEST_F(SpawnerTest, SavedCloseRadiusComesBackWhenSwitchedOffDuringTheWait) {
  ZELM_TrafficSpawner& s = Spawner(1);
  // Only 0.2 s, so the spawner is still in its wait and the radius still reads 0. Switching off
  // here must not leave the automatic mode lost; after a fresh start the radius becomes 60, half
  // of the 120 set by Spawner.
  Frames(10);
  EXPECT_EQ(s.closeRadius, 0);
  s.sceneObject().SetActive(false);
  EXPECT_TRUE(s.autoCalculateCloseRadius);
  s.sceneObject().SetActive(true);
  Seconds(1.5f);
  EXPECT_TRUE(s.autoCalculateCloseRadius);
  EXPECT_EQ(s.closeRadius, 60);
}

TEST_F(SpawnerTest, DemoPicksAreBoundedAndTheStressButtonToggles) {
  ZELM_TrafficSpawner& s = Spawner(1);
  SceneObject& c = world.CreateObject("DemoCamera");
  auto& cam = c.AddComponent<ZELM_DemoCamera>();
  SceneObject& d = world.CreateObject("Demo");
  auto& demo = d.AddComponent<ZELM_Demo>();
  Frames(2);
  s.maximumActiveVehicles = 20;
  demo.SetStressTest();
  EXPECT_EQ(s.maximumActiveVehicles, 200);
  demo.SetStressTest();
  EXPECT_EQ(s.maximumActiveVehicles, 20);

  // One listed car that the camera already follows: Change does nothing.
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  ZELM_CarController& only = *s.spawnedTrafficVehicles[0];
  only.sceneObject().SetActive(true);
  ASSERT_EQ(m->allVehicles.size(), 1u);
  cam.SetTarget(&only.transform());
  demo.Change();
  EXPECT_EQ(demo.shownVehicle(), nullptr);
  // Every listed car inactive: the camera's random pick gives up instead of drawing for ever.
  cam.pickRandomVehicleOnStart = true;
  m->allVehicles.push_back(m->allVehicles[0]);
  only.sceneObject().SetActive(false);
  // Added after the car is switched off, so the list surely holds an entry to draw, and whichever
  // is drawn is this same inactive car.
  m->allVehicles.push_back(&only);
  EXPECT_FALSE(cam.PickRandom());
}

TEST_F(SpawnerTest, DemoCameraDistanceFromTheCarsBounds) {
  SceneObject& car = world.CreateObject("Box");
  car.transform().SetLocalScale({2, 1.5f, 4});
  car.AddComponent<MeshFilter>().SetSharedMesh(Assets::Load<Mesh>("Cube"));
  car.AddComponent<MeshRenderer>();
  SceneObject& c = world.CreateObject("DemoCamera");
  auto& cam = c.AddComponent<ZELM_DemoCamera>();
  cam.SetTarget(&car.transform());
  // Matches the diagonal of the scaled box: the square root of 4 + 2.25 + 16 is about 4.717. The
  // length of 4 alone would fall short.
  EXPECT_NEAR(cam.distance, 4.72f, 0.01f);
  EXPECT_NEAR(cam.height, 1.65f, 0.01f);
}

}  // namespace
}  // namespace traffic_test
