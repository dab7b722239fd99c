// Route planning over the traffic lanes: shortest driven routes on a small grid, refusal of targets the
// lanes do not reach, and the graph read from lane objects with their junction links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Transform.h"
#include "game/Scripts/Autoplay/AutoplayRoute.h"
#include "support/Harness.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"

using autoplay::LaneGraph;
using engine::Vector3;

namespace {

// A 3 × 3 grid, points 10 m apart (index = row * 3 + column), driven one way east along each row and
// one way north up each column; point 9 stands apart with a link out but none in.
LaneGraph Grid() {
  LaneGraph g;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g.Add({10.0f * c, 0, 10.0f * r});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (c < 2) g.Link(r * 3 + c, r * 3 + c + 1);
      if (r < 2) g.Link(r * 3 + c, (r + 1) * 3 + c);
    }
  g.Add({100, 0, 100});
  g.Link(9, 0);
  return g;
}

float Length(const LaneGraph& g, const std::vector<int>& path) {
  float len = 0;
  for (size_t i = 1; i < path.size(); ++i) len += Vector3::Distance(g.points[path[i - 1]], g.points[path[i]]);
  return len;
}

}  // namespace

TEST(AutoplayRouteTest, ShortestPathsFollowTheLinksAndRefuseWhatTheyCannotReach) {
  const LaneGraph g = Grid();
  struct Case {
    int from, to;
    float length;  // < 0: no route
  };
  const Case cases[] = {
      {0, 8, 40},   // any staircase of four steps
      {0, 2, 20},   // straight along a row
      {4, 4, 0},    // already there
      {9, 8, 40 + Vector3::Distance({100, 0, 100}, {0, 0, 0})},
      {8, 0, -1},   // against the one-way links
      {0, 9, -1},   // nothing leads in
      {0, 42, -1},  // not in the graph
      {-1, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    const std::vector<int> path = autoplay::ShortestPath(g, c.from, c.to);
    if (c.length < 0) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), c.from);
    EXPECT_EQ(path.back(), c.to);
    for (size_t i = 1; i < path.size(); ++i) {
      const auto& out = g.links[path[i - 1]];
      EXPECT_NE(std::find(out.begin(), out.end(), path[i]), out.end()) << "step " << i << " is not a link";
    }
    EXPECT_NEAR(Length(g, path), c.length, 1e-3f);
  }
}

TEST(AutoplayRouteTest, AShortcutLinkIsTakenOverTheLongWayRound) {
  LaneGraph g = Grid();
  g.Link(0, 8);  // a diagonal junction link, about 28 m
  EXPECT_EQ(autoplay::ShortestPath(g, 0, 8), (std::vector<int>{0, 8}));
}

class AutoplayRouteWorldTest : public testing_support::WorldTest {};

TEST_F(AutoplayRouteWorldTest, RoutesEndAtTheGoalAndAnUnreachableGoalIsRefusedWithALine) {
  const LaneGraph g = Grid();
  auto route = autoplay::PlanRoute(g, {-3, 0, -2}, {21, 0, 19});
  ASSERT_TRUE(route);
  EXPECT_EQ(route->front(), g.points[0]);
  EXPECT_EQ(route->size(), 6u);  // five lane points, then the goal
  EXPECT_EQ(route->back(), (Vector3{21, 0, 19}));

  EXPECT_FALSE(autoplay::PlanRoute(g, {20, 0, 20}, {0, 0, 0}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Autoplay: no lane route from (20.0, 0.0, 20.0) to (0.0, 0.0, 0.0)"));
  EXPECT_FALSE(autoplay::PlanRoute(LaneGraph{}, {0, 0, 0}, {1, 0, 0}));
}

TEST_F(AutoplayRouteWorldTest, TheLaneGraphFollowsNextWaypointsAndJunctionLinks) {
  // Lane A runs east (0,0)->(20,0) and links at its end onto lane B, which runs north from (20,10).
  auto lane = [&](const char* name, std::vector<Vector3> at) {
    engine::SceneObject& o = world.CreateObject(name);
    o.AddComponent<ZELM_Lane>();
    std::vector<ZELM_Waypoint*> ws;
    for (size_t i = 0; i < at.size(); ++i) {
      engine::SceneObject& w = world.CreateObject("W" + std::to_string(i), &o);
      w.transform().SetPosition(at[i]);
      ws.push_back(&w.AddComponent<ZELM_Waypoint>());
    }
    for (size_t i = 1; i < ws.size(); ++i) ws[i - 1]->nextWaypoint.Reset(ws[i]);
    return ws;
  };
  auto a = lane("LaneA", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  auto b = lane("LaneB", {{20, 0, 10}, {20, 0, 20}});
  a.back()->interConnectionWaypoint.Reset(b.front());
  const LaneGraph g = autoplay::LaneGraphOf(world);
  ASSERT_EQ(g.points.size(), 5u);
  auto route = autoplay::PlanRoute(g, {0, 0, 0}, {20, 0, 20});
  ASSERT_TRUE(route);
  EXPECT_EQ(route->size(), 6u);  // all five waypoints, then the goal
  EXPECT_FALSE(autoplay::PlanRoute(g, {20, 0, 20}, {0, 0, 0}));  // lanes are one way
}

TEST(AutoplayRouteTest, ARouteStartsAheadOfTheCarNotAtALanePointBehindIt) {
  // Row 0 runs east (0,0) -> (10,0) -> (20,0); the goal is up column 2.
  const LaneGraph g = Grid();
  struct Case {
    Vector3 start;
    Vector3 front;
  };
  const Case cases[] = {
      {{-3, 0, 0}, {0, 0, 0}},   // short of the first point: it is driven to
      {{0, 0, 0}, {0, 0, 0}},    // on it
      {{4, 0, 0}, {10, 0, 0}},   // past it, nearer to it than to the next: that one behind is left out
      {{4, 0, 1}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start.x << ", " << c.start.z);
    auto route = autoplay::PlanRoute(g, c.start, {20, 0, 25});
    ASSERT_TRUE(route);
    EXPECT_EQ(route->front(), c.front);
    EXPECT_EQ(route->back(), (Vector3{20, 0, 25}));
  }
}

namespace {

// North 60 m, then a right turn cut into two short steps as a junction link is, then east 60 m.
std::vector<Vector3> LTurn() {
  std::vector<Vector3> p;
  for (float z = 0; z <= 40; z += 20) p.push_back({0, 0, z});
  p.push_back({0, 0, 52});
  p.push_back({3, 0, 59});
  for (float x = 20; x <= 60; x += 20) p.push_back({x, 0, 60});
  return p;
}

}  // namespace

TEST(AutoplayRouteTest, CornersAreSlowStraightsAreFastAndTheCapBrakesInTimeForTheCorner) {
  const std::vector<Vector3> p = LTurn();
  const std::vector<float> v = autoplay::CornerSpeeds(p, 60);
  ASSERT_EQ(v.size(), p.size());
  // Both short steps of the turn read as the one sharp corner; the straights far from it are at top speed.
  EXPECT_LE(v[3], 15);
  EXPECT_LE(v[4], 15);
  EXPECT_EQ(v[1], 60);
  EXPECT_EQ(v[6], 60);
  EXPECT_LE(v.back(), 25);  // slow at the end, not past it
  const std::vector<float> straight = autoplay::CornerSpeeds({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}}, 50);
  EXPECT_EQ(straight, (std::vector<float>{50, 50, 50, 25}));

  // Braking at 4 m/s² from the cap reaches the corner at its speed: the cap falls as the corner nears.
  float before = std::numeric_limits<float>::infinity();
  for (float z : {25.0f, 35.0f, 45.0f, 51.0f}) {
    const size_t next = z < 40 ? 2 : 3;
    const float cap = autoplay::SpeedCap(p, v, {0, 0, z}, next, 4);
    SCOPED_TRACE(testing::Message() << "z " << z << " cap " << cap);
    const float metres = 52 - z, corner = v[3] / 3.6f;
    EXPECT_NEAR(cap, std::sqrt(corner * corner + 2 * 4 * metres) * 3.6f, 0.5f);
    EXPECT_LT(cap, before);
    before = cap;
  }
  // Still in the corner, the point just passed holds the speed down; an empty route sets no cap.
  EXPECT_LE(autoplay::SpeedCap(p, v, {2, 0, 57}, 4, 4), v[3]);
  EXPECT_TRUE(std::isinf(autoplay::SpeedCap({}, {}, {0, 0, 0}, 0, 4)));
}
