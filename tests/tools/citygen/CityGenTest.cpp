// The city generator: byte-for-byte determinism, the checked-in city, the lane network and its validator,
// and the generated scene loaded into a real world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/ANAVO_Vehicle.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Pursuit.h"
#include "city/Missions/NAVO_MissionObjective_Race.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "support/Harness.h"
#include "NightCityFixture.h"
#include "tools/citygen/CityLayout.h"
#include "tools/citygen/CityWriter.h"
#include "tools/citygen/LaneNetwork.h"
#include "traffic/Light/ZELM_TrafficLight.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

using citygen::CityLayout;
using citygen::LaneNetwork;
using testing_support::TempDir;

namespace {

// Binary mode keeps line endings as they are on disk, which a byte-for-byte comparison needs. A
// path that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Returns the names WriteCity reports. They are relative to the output directory, so callers can
// join the same name to another temporary directory or to the source assets. The check is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::string> Write(uint64_t seed, const TempDir& dir) {
  std::vector<std::string> files;
  EXPECT_TRUE(citygen::WriteCity(seed, dir.path(), &files));
  return files;
}

// Looks for the fragment anywhere in any of the messages, so a case can quote just the telling
// part of a fault and still pass when the same damage causes other faults as well.
bool HasFault(const std::vector<std::string>& faults, const std::string& fragment) {
  for (const auto& f : faults)
    if (f.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace

// Seed 7 is written twice into separate directories and must give the same file list and contents,
// while seed 8 must give a different scene file. Anything in the generator that depends on time,
// addresses or unordered iteration would show up here.
TEST(CityGen, SameSeedWritesSameBytesAndAnotherSeedAnotherCity) {
  TempDir a, b, c;
  const auto files = Write(7, a);
  // Compares the names and their order. It is an ASSERT because the loop below uses this one list
  // to read from both directories.
  ASSERT_EQ(files, Write(7, b));
  Write(8, c);
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) EXPECT_EQ(ReadAll(a.File(f)), ReadAll(b.File(f))) << f;
  // Just the scene is required to differ between seeds; the other files may come out alike.
  EXPECT_NE(ReadAll(a.File("scenes/Gameplay_night.json")), ReadAll(c.File("scenes/Gameplay_night.json")));
}

TEST(CityGen, CheckedInCityIsWhatTheGeneratorWrites) {
  TempDir out;
  const auto files = Write(citygen::kShippedSeed, out);
  // Compares with == inside EXPECT_TRUE so that a mismatch prints the file name and the hint, not
  // the full text of two large files.
  for (const auto& f : files)
    EXPECT_TRUE(ReadAll(out.File(f)) == ReadAll(testing_support::SourceAssets() + "/" + f))
        << f << " differs from the generator's output; run build/default/tools/citygen and commit the result";
}

// Starts from the checked-in JSON and not from a freshly built network, so the parser, the data on
// disk and the validator are tested together.
TEST(LaneNetwork, ShippedNetworkLoadsAndValidates) {
  engine::Json j;
  ASSERT_TRUE(engine::Assets::ReadJsonFile(testing_support::SourceAssets() + "/traffic/Gameplay_night.lanes.json", j));
  LaneNetwork net;
  std::string error;
  ASSERT_TRUE(LaneNetwork::FromJson(j, net, error)) << error;
  // Comparing with an empty list, instead of asking whether it is empty, makes a failure print the
  // faults themselves.
  EXPECT_EQ(citygen::Validate(net), std::vector<std::string>{});
  EXPECT_EQ(net.junctions.size(), static_cast<size_t>(CityLayout::kLines * CityLayout::kLines));
  EXPECT_EQ(net.noSpawnZones.size(), net.junctions.size());
  // Every approach to a signalled junction has a stop line; the four ring corners have none.
  size_t approaches = 0;
  // Adds up the roads meeting at each signalled junction. Junctions with 4, 4 and 3 roads, for
  // example, call for 11 stop lines.
  for (const auto& jn : net.junctions)
    if (jn.signalled) approaches += static_cast<size_t>(jn.roads);
  EXPECT_EQ(net.stopLines.size(), approaches);
  for (const auto& l : net.lanes)
    for (size_t k = 1; k < l.waypoints.size(); ++k) {
      // The dot product on the ground plane is positive when the step goes the lane's way. With
      // direction (0, 0, 1), a step of 5 m in z gives 5, a step back gives -5, and two waypoints
      // on the same point give 0, so the last two both fail.
      const citygen::Vec3 step = l.waypoints[k] - l.waypoints[k - 1];
      EXPECT_GT(step.x * l.direction.x + step.z * l.direction.z, 0) << "waypoints run against Lane_" << l.id;
    }
}

// Each case breaks a sound network in one way and names a piece of the message the validator must
// then give. The undamaged network has to validate first, otherwise a fault found later could not
// be put down to the damage. The lane numbers are indices into the shipped network, so a different
// shipped seed or layout may need other ones.
TEST(LaneNetwork, ValidatorReportsEachKindOfFault) {
  const LaneNetwork good = LaneNetwork::Build(CityLayout::Generate(citygen::kShippedSeed));
  ASSERT_TRUE(citygen::Validate(good).empty());
  struct Case {
    const char* what;
    std::function<void(LaneNetwork&)> damage;
    const char* fault;
  };
  const Case cases[] = {
      {"dead end",
       [](LaneNetwork& n) {
         // Lane 5 is taken out of its successors' back links before its own list is cleared,
         // because that list says which lanes to visit. Clearing it alone would leave one-sided
         // back links, which is a different fault with its own case below.
         for (int t : n.lanes[5].next) std::erase(n.lanes[static_cast<size_t>(t)].previous, 5);
         n.lanes[5].next.clear();
       },
       "Lane_5 is a dead end"},
      {"one-sided link", [](LaneNetwork& n) { n.lanes[3].next.push_back(n.lanes[9].id); },
       "which does not list it as previous"},
      {"one-sided back link", [](LaneNetwork& n) { n.lanes[4].previous.push_back(2); }, "which does not link to it"},
      {"index outside the list", [](LaneNetwork& n) { n.lanes[1].next.push_back(100000); }, "missing lane 100000"},
      {"lane cut off",
       [](LaneNetwork& n) {
         // Removes lane 12 from both link lists of the lanes, then empties its own, so no link is
         // left one-sided and the lane is simply isolated. This also leaves lane 12 without a
         // successor; further faults do no harm, since HasFault searches the whole list.
         for (auto& l : n.lanes) std::erase(l.next, 12), std::erase(l.previous, 12);
         n.lanes[12].next.clear();
         n.lanes[12].previous.clear();
       },
       "Lane_12 cannot be reached from Lane_0"},
      {"one-way edge",
       [](LaneNetwork& n) {
         // Relabels the lanes of edge 0 as edge 1, which leaves edge 0 with no lane in either
         // direction while the links between lanes stay intact.
         for (auto& l : n.lanes)
           if (l.edge == 0) l.edge = 1;
       },
       "road edge 0 is not driveable both ways"},
      {"too few waypoints", [](LaneNetwork& n) { n.lanes[7].waypoints.resize(1); },
       "Lane_7 has fewer than two waypoints"},
      {"stop line on a passing lane", [](LaneNetwork& n) { n.stopLines[0].lanes.push_back(n.lanes.size() - 1); },
       "which does not arrive there"},
  };
  for (const Case& c : cases) {
    // Damage is done to a copy, so the cases do not add up and their order does not matter.
    LaneNetwork n = good;
    c.damage(n);
    const auto faults = citygen::Validate(n);
    EXPECT_TRUE(HasFault(faults, c.fault)) << c.what << ": " << (faults.empty() ? "no fault" : faults.front());
  }
}

TEST(LaneNetwork, MalformedDataIsRefusedWithAReason) {
  engine::Json j = LaneNetwork::Build(CityLayout::Generate(3)).ToJson();
  // A position with two numbers must make the whole load fail with a message, not yield a
  // half-filled point.
  j["lanes"][0]["waypoints"][0]["position"] = engine::Json::array({1, 2});
  LaneNetwork net;
  std::string error;
  EXPECT_FALSE(LaneNetwork::FromJson(j, net, error));
  EXPECT_FALSE(error.empty());
  // The error text may still be the one from the first call, so the return value is what counts
  // here.
  EXPECT_FALSE(LaneNetwork::FromJson(engine::Json::object(), net, error));
}

// Works on the layout alone, without files or a world, which keeps it cheap enough to try 40
// seeds. The spots of a seed are all collected first, because every building is then checked
// against the full list.
TEST(CityLayout, EverySeedKeepsSpotsOnTheGroundAndBuildingsOffTheRoads) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    const CityLayout city = CityLayout::Generate(seed);
    for (auto kind : {citygen::BlockKind::Park, citygen::BlockKind::CarPark, citygen::BlockKind::Service})
      ASSERT_NE(city.FindBlock(kind), nullptr) << "seed " << seed;
    std::vector<citygen::Spot> spots{city.playerSpawn};
    spots.insert(spots.end(), city.services.begin(), city.services.end());
    spots.insert(spots.end(), city.lamps.begin(), city.lamps.end());
    for (const auto& m : city.missions) {
      spots.push_back(m.marker);
      spots.push_back(m.start);
      spots.insert(spots.end(), m.spots.begin(), m.spots.end());
      spots.insert(spots.end(), m.vehicles.begin(), m.vehicles.end());
      // Cones may stand off the road, so this mission skips the road check. The skip comes after
      // its spots were added to the list, so they are still checked against buildings and ground
      // height.
      if (m.name == "Mission_ConeRun") continue;
      for (const auto& s : m.spots) {
        EXPECT_TRUE(city.OnRoad(s.position.x, s.position.z)) << "seed " << seed << " " << s.name;
      }
    }
    EXPECT_TRUE(city.OnRoad(city.playerSpawn.position.x, city.playerSpawn.position.z)) << "seed " << seed;
    for (const auto& b : city.blocks)
      for (const auto& bd : b.buildings) {
        const citygen::Rect& f = bd.footprint;
        for (double x : {f.x0, f.x1})
          for (double z : {f.z0, f.z1}) {
            EXPECT_FALSE(city.OnRoad(x, z)) << "seed " << seed << ": a building stands on a road";
          }
        for (const auto& s : spots) {
          EXPECT_FALSE(f.Contains(s.position.x, s.position.z))
              << "seed " << seed << ": " << s.name << " is inside a building";
        }
      }
    for (const auto& s : spots) {
      // EXPECT_DOUBLE_EQ allows a few units in the last place, so a spot's height has to agree
      // with GroundHeight practically to the bit; a rounded copy of it would fail.
      EXPECT_DOUBLE_EQ(s.position.y, city.GroundHeight(s.position.x, s.position.z)) << "seed " << seed << " " << s.name;
    }
  }
}

namespace {

// The shipped city loaded as the game loads it: layer table, assets root, scene file.
class CityWorldTest : public citygen_test::NightCityTest {
 protected:
  // What lies straight below a point 2 m above `p`.
  // Cars (the spawned player's among them) and trigger volumes are not ground.
  bool Below(citygen::Vec3 p, engine::RaycastHit& hit) {
    // The ray starts 2 m above the point and is 10 m long, so for a point at height 0 it covers 2
    // down to -8. A solid collider less than 2 m above the point is therefore met first and taken
    // for the ground.
    const engine::Vector3 from{static_cast<float>(p.x), static_cast<float>(p.y + 2), static_cast<float>(p.z)};
    // Keeps the nearest hit that counts as ground, without relying on the order of the results.
    // Callers must pass a fresh `hit`: one left from an earlier call is replaced just by a nearer
    // one and would make the call succeed even over nothing.
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(from, {0, -1, 0}, 10.0f))
      if (h.collider && !h.collider->isTrigger && !h.collider->attachedRigidbody() &&
          (!hit.collider || h.distance < hit.distance))
        hit = h;
    return hit.collider != nullptr;
  }
};

}  // namespace

TEST_F(CityWorldTest, SceneLoadsWithoutWarnings) {
  for (const auto& line : log.lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  EXPECT_NE(world.Find("Managers"), nullptr);
  // The missions are off until taken.
  const engine::SceneObject* missions = world.Find("Missions");
  ASSERT_NE(missions, nullptr);
  // Names count from 0, so Gate_4 and Cone_9 are the fifth gate and the tenth cone, the smallest
  // numbers the route test below accepts.
  EXPECT_NE(missions->Find("Mission_CheckpointRun/Gate_4"), nullptr);
  EXPECT_NE(missions->Find("Mission_ConeRun/Cone_9"), nullptr);
  EXPECT_NE(missions->Find("Mission_Race/Racer_1"), nullptr);
  EXPECT_NE(missions->Find("Mission_Pursuit/Target"), nullptr);
  EXPECT_NE(world.Find("StreetLamps/Lamp_0/Light"), nullptr);
}

TEST_F(CityWorldTest, BuildListHasTheMenuAtOneAndTheCityAtTwo) {
  ASSERT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  EXPECT_EQ(world.BuildIndexOf("MainMenu"), 1);
  EXPECT_EQ(world.BuildIndexOf(citygen::kSceneName), 2);
}

TEST_F(CityWorldTest, PlayerSpawnIsOnARoad) {
  const engine::SceneObject* spawn = world.Find("PlayerSpawn");
  ASSERT_NE(spawn, nullptr);
  engine::RaycastHit hit;
  ASSERT_TRUE(Below(city.playerSpawn.position, hit));
  ASSERT_TRUE(hit.collider);
  // Height alone would not tell a road from other ground at the same level, so the layer of the
  // collider is checked too.
  EXPECT_EQ(hit.collider->sceneObject().layer(), engine::LayerMask::NameToLayer("CityRoad"));
  EXPECT_NEAR(hit.point.y, spawn->transform().position().y, 0.05f);
}

TEST_F(CityWorldTest, EverySpotSitsOnTheGround) {
  std::vector<citygen::Spot> spots{city.playerSpawn};
  spots.insert(spots.end(), city.services.begin(), city.services.end());
  spots.insert(spots.end(), city.lamps.begin(), city.lamps.end());
  for (const auto& m : city.missions) {
    spots.push_back(m.marker);
    spots.push_back(m.start);
    spots.insert(spots.end(), m.spots.begin(), m.spots.end());
    spots.insert(spots.end(), m.vehicles.begin(), m.vehicles.end());
  }
  for (const auto& s : spots) {
    // Declared inside the loop because Below compares against whatever the hit already holds.
    engine::RaycastHit hit;
    ASSERT_TRUE(Below(s.position, hit)) << s.name << " floats over nothing";
    // The layout test demands near-exact heights, but here the height comes from a float ray
    // against the scene's colliders, hence the 2 cm margin.
    EXPECT_NEAR(hit.point.y, s.position.y, 0.02) << s.name << " is not on the ground";
  }
}

TEST_F(CityWorldTest, MissionRoutesRunOnRoadsWithEnoughSpots) {
  struct Want {
    const char* mission;
    size_t atLeast;
    bool onRoad;
  };
  const Want wants[] = {{"Mission_CheckpointRun", 5, true},
                        {"Mission_ConeRun", 10, false},
                        {"Mission_Race", 8, true},
                        {"Mission_Pursuit", 8, true}};
  const int roadLayer = engine::LayerMask::NameToLayer("CityRoad");
  for (const Want& w : wants) {
    auto it =
        std::find_if(city.missions.begin(), city.missions.end(), [&](const auto& m) { return m.name == w.mission; });
    ASSERT_NE(it, city.missions.end()) << w.mission;
    EXPECT_GE(it->spots.size(), w.atLeast) << w.mission;
    // substr(8) drops the eight characters of "Mission_", so Mission_Race is looked up as
    // Markers/Marker_Race.
    ASSERT_NE(world.Find("Markers/Marker_" + std::string(w.mission).substr(8)), nullptr) << w.mission;
    if (!w.onRoad) continue;
    for (const auto& s : it->spots) {
      engine::RaycastHit hit;
      ASSERT_TRUE(Below(s.position, hit) && hit.collider) << s.name;
      EXPECT_EQ(hit.collider->sceneObject().layer(), roadLayer) << w.mission << " " << s.name << " is off the road";
    }
  }
}

// A marker's trigger stands in a lane. Traffic takes whatever its front rays meet for an obstacle, except
// on the layer rays are to pass; a marker elsewhere held every car in its lane in front of it for good.
TEST_F(CityWorldTest, TrafficRaysPassThroughTheMissionMarkers) {
  const engine::SceneObject* markers = world.Find("Markers");
  ASSERT_NE(markers, nullptr);
  ASSERT_FALSE(markers->children().empty());
  for (const auto& m : markers->children()) {
    SCOPED_TRACE(m->name());
    const engine::Vector3 at = m->transform().position(), along = m->transform().forward();
    engine::RaycastHit hit;
    // As a traffic car's front ray, from 8 m short of the marker along the way the lane runs.
    ASSERT_TRUE(engine::Physics::Raycast(at - along * 8 + engine::Vector3{0, 0.6f, 0}, along, hit, 10));
    // Shows that the marker really is the first thing in the ray's way; without that, the layer
    // check that follows would say nothing about traffic.
    EXPECT_EQ(&hit.collider->sceneObject(), m.get());
    EXPECT_EQ(m->layer(), engine::Layers::IgnoreRaycast);
  }
}

TEST_F(CityWorldTest, GroundsCarryTheirPhysicsMaterialsAndRampsRise) {
  const citygen::Block* carPark = city.FindBlock(citygen::BlockKind::CarPark);
  ASSERT_NE(carPark, nullptr);
  struct Probe {
    citygen::Vec3 at;
    const char* material;
  };
  // Each point carries the expected ground height as its y, since Below measures its start from
  // there. The materials are compared as pointers further down, so a separate copy with equal
  // values would not pass.
  const Probe probes[] = {{{0, 0, 250}, "VEKO_Asphalt"},
                          {{city.parkGrass.cx(), 0.2, city.parkGrass.cz()}, "VEKO_Grass"},
                          {{carPark->area.cx() - 30, 0, carPark->area.cz()}, "VEKO_Sand"},
                          {{0, 0, 650}, "VEKO_Grass"}};
  for (const Probe& p : probes) {
    engine::RaycastHit hit;
    ASSERT_TRUE(Below(p.at, hit)) << p.material;
    ASSERT_TRUE(hit.collider && hit.collider->sharedMaterial()) << p.material;
    // Loaded materials are shared, so the collider holds the very asset of that name.
    EXPECT_EQ(hit.collider->sharedMaterial(), engine::Assets::Load<engine::PhysicsMaterial>(p.material).get())
        << p.material;
  }
  for (const auto& r : city.ramps) {
    // Half way up the slope the ground is half the ramp's height.
    citygen::Vec3 mid = r.start;
    // Ramps run along z from their start. With a start at z = 100 and a length of 12, the middle
    // is at 106, or at 94 for a reversed ramp.
    mid.z += (r.reversed ? -1 : 1) * r.length / 2;
    engine::RaycastHit hit;
    // Raising the point by the ramp's height puts the start of the ray 2 m above the top. For a
    // ramp 2 m high starting at height 0, the ray starts at 4 and should meet the slope at 1.
    ASSERT_TRUE(Below(mid + citygen::Vec3{0, r.height, 0}, hit));
    EXPECT_NEAR(hit.point.y, r.height / 2, 0.05);
  }
}

TEST_F(CityWorldTest, LampLightsHangAtTheEndOfTheirArms) {
  // Samples every 37th lamp (0, 37, 74 and so on) instead of looking all of them up by name.
  for (size_t k = 0; k < city.lamps.size(); k += 37) {
    const citygen::Spot& s = city.lamps[k];
    const engine::SceneObject* light = world.Find("StreetLamps/" + s.name + "/Light");
    ASSERT_NE(light, nullptr) << s.name;
    const double yaw = s.yaw * 3.14159265358979 / 180;
    const engine::Vector3 p = light->transform().position();
    // Yaw 0 points along +z and 90 degrees along +x, so a lamp with yaw 90 has its light 1.6 m
    // further in x and at the same z.
    EXPECT_NEAR(p.x, s.position.x + 1.6 * std::sin(yaw), 0.01) << s.name;
    EXPECT_NEAR(p.z, s.position.z + 1.6 * std::cos(yaw), 0.01) << s.name;
    EXPECT_NEAR(p.y, s.position.y + 5.7, 0.01) << s.name;
  }
}

TEST_F(CityWorldTest, DrawnGeometryLiesWhereItsCollidersAre) {
  struct Pair {
    const char* mesh;
    const char* collider;
  };
  // Meshes that cover exactly one collider's top: mirrored or shifted geometry shows at once.
  const Pair pairs[] = {{"city/City_Sand", "City/Ground/CarPark"}, {"city/City_Asphalt", "City/Roads/Road_NS_0"}};
  for (const Pair& p : pairs) {
    auto mesh = engine::Assets::Load<engine::Mesh>(p.mesh);
    ASSERT_TRUE(mesh) << p.mesh;
    const engine::SceneObject* o = world.Find(p.collider);
    ASSERT_NE(o, nullptr) << p.collider;
    const engine::Collider* c = o->GetComponent<engine::Collider>();
    ASSERT_NE(c, nullptr) << p.collider;
    // The mesh's bounds are in its own coordinates and the collider's are in the world's. They
    // match as long as the vertices are written at world positions.
    const engine::Bounds drawn = mesh->bounds(), solid = c->bounds();
    if (std::string(p.mesh) == "city/City_Sand") {
      EXPECT_NEAR(drawn.min().x, solid.min().x, 0.01) << p.mesh;
      // Both ends in z are checked because mirroring swaps them: a patch from 20 to 80 would be
      // drawn from -80 to -20.
      EXPECT_NEAR(drawn.max().z, solid.max().z, 0.01) << p.mesh;
      EXPECT_NEAR(drawn.min().z, solid.min().z, 0.01) << p.mesh;
    } else {
      // The road mesh spans the whole grid, the first north-south road its full length.
      EXPECT_NEAR(drawn.min().x, solid.min().x, 0.01) << p.mesh;
      EXPECT_NEAR(drawn.max().z, solid.max().z, 0.01) << p.mesh;
    }
  }
}

// Each placed mission, switched on as the game does when it is taken, finds its own gates, cones or cars, and
// its cars wake with their route; the player car spawned at night with its headlights on.
TEST_F(CityWorldTest, PlacedMissionsWakeWithTheirObjectsAndThePlayerDrivesWithLights) {
  Seconds(0.5f);
  auto* gm = world.FindObjectOfType<NAVO_GameplayManager>();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->player);
  // The controller may be missing, so it is tested before its lights are asked for; either gap
  // then ends in the ASSERT below instead of a crash.
  VEKO_Lights* lights = gm->player->CarController() ? gm->player->CarController()->Lights() : nullptr;
  ASSERT_NE(lights, nullptr);
  EXPECT_TRUE(lights->lowBeamHeadlights);

  auto* markers = world.FindObjectOfType<NAVO_MarkerManager>();
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(markers->allMarkers.size(), 4u);
  for (const auto& m : markers->allMarkers) {
    ASSERT_TRUE(m && m->connectedMission) << "a marker without its mission";
    ANAVO_Mission& mission = *m->connectedMission;
    ASSERT_TRUE(mission.transportToThisLocation) << mission.sceneObject().name();
    // The mission goes on first, then the objects it lists, and two frames let them wake before
    // their lists are read. Both are switched off again at the end of the pass, so the next
    // mission does not wake among the cars of the last.
    mission.sceneObject().SetActive(true);
    for (const auto& o : mission.gameobjectsToEnable) o->SetActive(true);
    Frames(2);
    // The casts sort the missions by type: a cast that does not fit gives null and its checks are
    // skipped.
    if (auto* run = dynamic_cast<NAVO_MissionObjective_Checkpoint*>(&mission)) {
      EXPECT_GE(run->checkpoints.size(), 5u);
    }
    if (auto* run = dynamic_cast<NAVO_MissionObjective_Trailblazer*>(&mission)) {
      EXPECT_GE(run->obstacles.size(), 10u);
    }
    if (auto* race = dynamic_cast<NAVO_MissionObjective_Race*>(&mission)) {
      EXPECT_GE(race->racers.size(), 2u);
      EXPECT_LE(race->racers.size(), 3u);
      ASSERT_TRUE(race->waypointPath && race->finisher);
      for (const auto& r : race->racers) EXPECT_TRUE(r && r->enabled() && r->waypointPath == race->waypointPath);
    }
    if (auto* chase = dynamic_cast<NAVO_MissionObjective_Pursuit*>(&mission)) {
      ASSERT_TRUE(chase->pursuitVehicle && chase->waypointPath);
      EXPECT_TRUE(chase->pursuitVehicle->enabled());
    }
    for (const auto& o : mission.gameobjectsToEnable) o->SetActive(false);
    mission.sceneObject().SetActive(false);
  }
  // Covers the whole log, from loading the scene to the last mission, so a warning from any of
  // them fails here.
  for (const auto& line : log.lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

// The lanes reach the traffic package as the generator built them: one lane object per lane with its
// waypoints chained in sibling order, a link wherever a lane ends, a signal with its stop box at every
// stop line and the police of the pool with the police manager.
TEST_F(CityWorldTest, SceneCarriesTheLaneNetworkSignalsAndTrafficPool) {
  const LaneNetwork net = LaneNetwork::Build(city);
  ZELM_SceneManager* traffic = ZELM_SceneManager::Instance();
  ASSERT_NE(traffic, nullptr);
  ASSERT_EQ(traffic->allLanes.size(), net.lanes.size());
  for (const auto& ref : traffic->allLanes) {
    ZELM_Lane& lane = *ref;
    ASSERT_GE(lane.waypoints.size(), 2u) << lane.name();
    for (size_t k = 0; k < lane.waypoints.size(); ++k) {
      const ZELM_Waypoint& w = *lane.waypoints[k];
      EXPECT_EQ(w.index, static_cast<int>(k));
      EXPECT_EQ(w.connectedLane.get(), &lane);
      // In a lane of three waypoints, the middle one must point to 2 and back to 0, while the
      // first has no previous and the last no next. The way on from the last is its
      // interconnection, not nextWaypoint.
      EXPECT_EQ(w.nextWaypoint.get(), k + 1 < lane.waypoints.size() ? lane.waypoints[k + 1].get() : nullptr);
      EXPECT_EQ(w.previousWaypoint.get(), k > 0 ? lane.waypoints[k - 1].get() : nullptr);
      // A link leads onto another lane's start, across a junction.
      if (const ZELM_Waypoint* to = w.interConnectionWaypoint.get()) {
        EXPECT_TRUE(to->firstWaypoint);
        EXPECT_NE(to->connectedLane.get(), &lane);
      }
    }
    // A link is optional along the lane but required on its last waypoint, where traffic would
    // otherwise have nowhere to go.
    EXPECT_TRUE(lane.waypoints.back()->interConnectionWaypoint) << lane.name() << " is a dead end";
  }
  // Zones are listed as often as announced (the wake-up scan and their own enabling).
  EXPECT_GE(traffic->dontSpawnArounds.size(), net.noSpawnZones.size());

  const auto lights = world.FindObjectsOfType<ZELM_TrafficLight>();
  ASSERT_EQ(lights.size(), net.stopLines.size());
  for (const ZELM_TrafficLight* l : lights) {
    ASSERT_TRUE(l->triggerCollider) << l->name();
    EXPECT_TRUE(!l->waitForThisLight || l->CanWaitFor(l->waitForThisLight.get())) << l->name();
  }
  // Each stop line has a stop box over its lanes' ends, as wide as its lanes and no wider.
  for (const citygen::StopLine& s : net.stopLines) {
    // The probe is 1 m above the stop line's position, so that it falls inside the box and not on
    // its lower face.
    const engine::Vector3 at{static_cast<float>(s.position.x), 1, static_cast<float>(s.position.z)};
    const ZELM_TrafficLight* found = nullptr;
    for (const ZELM_TrafficLight* l : lights) {
      const engine::Bounds b = l->triggerCollider->bounds();
      if (b.Contains(at)) found = l;
    }
    ASSERT_NE(found, nullptr) << "no stop box at junction " << s.junction;
    const engine::Bounds b = found->triggerCollider->bounds();
    // A line whose direction is mainly along x is crossed in z, so its width is the box's z size;
    // for one along z it is the x size.
    const float across = std::fabs(s.direction.x) > 0.5 ? b.size().z : b.size().x;
    EXPECT_NEAR(across, s.width, 0.1) << found->name();
  }

  ZELM_TrafficSpawner* spawner = world.FindObjectOfType<ZELM_TrafficSpawner>();
  ASSERT_NE(spawner, nullptr);
  int police = 0;
  // Counts police over the whole pool, parked inactive cars included, because the manager's list
  // is expected to hold that same number.
  for (const auto& c : spawner->spawnedTrafficVehicles)
    police += c && c->vehicleType == ZELM_VehicleTypes::VehicleType::Police ? 1 : 0;
  EXPECT_GT(police, 0);
  ASSERT_NE(NAVO_CopsManager::Instance(), nullptr);
  EXPECT_EQ(NAVO_CopsManager::Instance()->allCops.size(), static_cast<size_t>(police));
}

// Some simulated seconds in, traffic drives round the camera: on the road, finite, and without a warning.
TEST_F(CityWorldTest, TrafficDrivesNearTheCameraOnTheRoad) {
  Seconds(8);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  ZELM_TrafficSpawner* spawner = world.FindObjectOfType<ZELM_TrafficSpawner>();
  ASSERT_NE(spawner, nullptr);
  int near = 0, moving = 0;
  for (const auto& c : spawner->spawnedTrafficVehicles) {
    // Inactive cars are waiting in the pool and their positions mean nothing for this test.
    if (!c || !c->sceneObject().activeInHierarchy()) continue;
    const engine::Vector3 p = c->transform().position();
    // Comes before the other checks because a NaN fails every comparison and would give misleading
    // messages about height or road.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c->name();
    EXPECT_GT(p.y, -0.3f) << c->name() << " is below the road";
    EXPECT_LT(p.y, 3.0f) << c->name();
    EXPECT_TRUE(city.OnRoad(p.x, p.z)) << c->name() << " at " << p.x << ", " << p.z;
    if (engine::Vector3::Distance(p, cam->transform().position()) < spawner->radius) ++near;
    if (c->currentSpeed > 5) ++moving;
  }
  // The minimums are low and need fewer cars moving than near, which leaves room for cars standing
  // at a signal at this moment.
  EXPECT_GE(near, 4);
  EXPECT_GE(moving, 2);
  for (const auto& line : log.lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}
