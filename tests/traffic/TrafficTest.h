#pragma once
// Fixture of the traffic tests: the game's layers and assets, and a generated grid of roads with two one-way
// lanes per road, links at every junction and a pair of signals at the middle junction.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"
#include "traffic/Base/ZELM.h"
#include "traffic/Light/ZELM_TrafficLight.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"

namespace traffic_test {

using namespace engine;

class TrafficTest : public testing_support::WorldTest {
 protected:
  TrafficTest() { Layers::LoadTable(Assets::PathOf("settings/TagsAndLayers.json")); }
  ~TrafficTest() override { Layers::ResetToDefaults(); }

  static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

  SceneObject& Ground(Vector3 centre, Vector3 size, int layer) {
    SceneObject& o = world.CreateObject("Road");
    o.SetLayer(layer);
    o.transform().SetPosition(centre);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  Camera& MainCamera(Vector3 at) {
    SceneObject& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(at);
    return o.AddComponent<Camera>();
  }

  // A car from the shipped templates, switched on at `at` facing `yaw`.
  ZELM_CarController& Car(const char* tmpl, Vector3 at, float yaw = 0) {
    auto t = Assets::Template(std::string("traffic/") + tmpl);
    EXPECT_TRUE(t);
    SceneObject* o = world.Instantiate(*t, at, Quaternion::Euler(0, yaw, 0));
    return *o->GetComponent<ZELM_CarController>();
  }

  // ---- the grid ----
  static constexpr int kN = 3;          // junctions per side
  static constexpr float kBlock = 100;  // metres between junctions
  static constexpr float kHalfLane = 1.75f;
  static constexpr float kInset = 8;  // lanes start and end this far from a junction's centre

  struct GridLane {
    ZELM_Lane* lane = nullptr;
    int from = 0, to = 0;  // junction indices
    Vector3 dir;
  };
  std::vector<GridLane> lanes;
  std::vector<ZELM_TrafficLight*> signals;
  std::vector<BoxCollider*> stopBoxes;  // one per signalled approach, with the light that switches it
  std::vector<ZELM_TrafficLight*> stopBoxLight;

  Vector3 JunctionPos(int j) const {
    const float o = -(kN - 1) * kBlock / 2;
    return {o + static_cast<float>(j % kN) * kBlock, 0, o + static_cast<float>(j / kN) * kBlock};
  }

  // Builds the grid: road slabs on the road layer, lanes with waypoints every ~20 m, each lane's end linked
  // straight on (or turning where the grid ends) and its last-but-one waypoint linked to the right turn.
  void BuildGrid(bool withSignals = true) {
    const int road = Layer("CityRoad");
    const float span = (kN - 1) * kBlock;
    // Pavement and yards between the roads, level with them, as in the city.
    Ground({0, -0.11f, 0}, {span + 60, 0.2f, span + 60}, 0);
    for (int k = 0; k < kN; ++k) {
      const float c = -span / 2 + static_cast<float>(k) * kBlock;
      Ground({0, -0.1f, c}, {span + 20, 0.2f, 10}, road);
      Ground({c, -0.1f, 0}, {10, 0.2f, span + 20}, road);
    }
    for (int a = 0; a < kN * kN; ++a)
      for (int b = 0; b < kN * kN; ++b) {
        const bool east = b == a + 1 && a % kN != kN - 1, north = b == a + kN;
        if (!east && !north) continue;
        AddLane(a, b);
        AddLane(b, a);
      }
    for (GridLane& g : lanes) LinkEnd(g);
    ZELM_SceneManager::Instance()->UpdateEverything();
    if (withSignals) AddSignals(kN * kN / 2);
  }

  void AddLane(int from, int to) {
    const Vector3 a = JunctionPos(from), b = JunctionPos(to);
    const Vector3 dir = (b - a).normalized();
    const Vector3 right{dir.z, 0, -dir.x};
    std::vector<Vector3> pts;
    const float len = Vector3::Distance(a, b) - 2 * kInset;
    for (int k = 0; k <= 4; ++k)
      pts.push_back(a + dir * (kInset + len * static_cast<float>(k) / 4) + right * kHalfLane);
    ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints(pts, 1.5f, 50);
    lanes.push_back({&lane, from, to, dir});
  }

  GridLane* Outgoing(int junction, Vector3 dir) {
    for (GridLane& g : lanes)
      if (g.from == junction && Vector3::Dot(g.dir, dir) > 0.99f) return &g;
    return nullptr;
  }

  void LinkEnd(GridLane& g) {
    const Vector3 right{g.dir.z, 0, -g.dir.x};
    GridLane* straight = Outgoing(g.to, g.dir);
    GridLane* r = Outgoing(g.to, right);
    GridLane* l = Outgoing(g.to, right * -1.0f);
    GridLane* cont = straight ? straight : (r ? r : l);
    if (!cont) cont = Outgoing(g.to, g.dir * -1.0f);
    ZELM_Waypoint* last = ZELM::FindLastWaypointOfLane(*g.lane);
    last->interConnectionWaypoint = ZELM::FindFirstWaypointOfLane(*cont->lane);
    if (r && r != cont) {
      ZELM_Waypoint* before = last->previousWaypoint.get();
      before->interConnectionWaypoint = ZELM::FindFirstWaypointOfLane(*r->lane);
    }
  }

  // One light per lane arriving at the junction, its stop box across the lane 1.5 m short of the lane's end:
  // the east-west ones lead on the same timers, the north-south ones each wait for the first east-west one.
  void AddSignals(int junction) {
    const int lightLayer = Layer("ZELM_TrafficLight");
    ZELM_TrafficLight* leader = nullptr;
    for (int pass = 0; pass < 2; ++pass)
      for (GridLane& g : lanes) {
        const bool eastWest = std::fabs(g.dir.x) > 0.5f;
        if (g.to != junction || eastWest != (pass == 0)) continue;
        const Vector3 right{g.dir.z, 0, -g.dir.x};
        SceneObject& o = world.CreateObject(eastWest ? "Signal_EW" : "Signal_NS");
        o.transform().SetPositionAndRotation(
            JunctionPos(junction) - g.dir * (kInset - 1.5f) + right * kHalfLane + Vector3{0, 1, 0},
            Quaternion::LookRotation(g.dir));
        SceneObject& box = o.CreateChild("StopBox");
        box.SetLayer(lightLayer);
        auto& bc = box.AddComponent<BoxCollider>();
        bc.isTrigger = true;
        bc.size = {3.2f, 2, 1};
        auto& light = o.AddComponent<ZELM_TrafficLight>();
        light.redTimer = 10;
        light.greenTimer = 8;
        light.yellowTimer = 2;
        light.triggerCollider = &bc;
        if (eastWest && !leader) leader = &light;
        if (!eastWest) light.waitForThisLight = leader;
        signals.push_back(&light);
        stopBoxes.push_back(&bc);
        stopBoxLight.push_back(&light);
      }
  }
};

}  // namespace traffic_test
