/*
 * Checks how ComputeSprungMasses divides a body's mass among its wheels, and that a stepped world
 * hands those shares to its WheelColliders. The shares must add up to the mass and, where the
 * layout allows it, their weighted mean position must match the centre of mass in x and z. Other
 * tests cover rows, single spots and values that are not finite, where only part of that can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../PhysicsTestUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/wheel/SprungMass.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

struct Layout {
  std::string name;
  std::vector<Vector3> wheels;
  Vector3 com;
  bool balanced;  // the centre of mass lies where the wheels can carry it exactly
};

// Builds wheel spots centred on x = 0 and z = 0, with the lengthwise index running fastest. A
// count of 1 puts that coordinate at 0, which avoids dividing by across - 1 or along - 1; Grid(1,
// 3, 0, 2) gives z = -1, 0, 1.
std::vector<Vector3> Grid(int across, int along, float width, float length) {
  std::vector<Vector3> out;
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < along; ++j)
      out.push_back({across > 1 ? width * (static_cast<float>(i) / static_cast<float>(across - 1) - 0.5f) : 0, 0.3f,
                     along > 1 ? length * (static_cast<float>(j) / static_cast<float>(along - 1) - 0.5f) : 0});
  return out;
}

}  // namespace

TEST(SprungMass, SharesAddUpToTheMassAndBalanceTheCentreOfMass) {
  const float mass = 1350;
  const std::vector<Layout> layouts = {
      {"car", {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}}, {0.1f, 0.5f, 0.3f}, true},
      {"lorry of 24 wheels", Grid(2, 12, 2.2f, 11), {0.2f, 1, -1.5f}, true},
      {"ring of 40 wheels",
       [] {
         std::vector<Vector3> r;
         for (int i = 0; i < 40; ++i) r.push_back({3 * std::cos(i * 0.157f), 0, 3 * std::sin(i * 0.157f)});
         return r;
       }(),
       {0.5f, 0, -0.4f},
       true},
      {"three wheels in a row, off-line centre", Grid(1, 3, 0, 2), {0.3f, 0.5f, 0.4f}, false},
      {"row along a diagonal", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, {1.2f, 0, 1.2f}, true},
      {"one wheel", {{0.4f, 0, 2}}, {0, 0, 0}, false},
      {"four wheels on one spot", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, {0, 0, 0}, false},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    // Starting from -1 makes a share that was never written fail the check for negative values
    // below.
    std::vector<float> shares(l.wheels.size(), -1);
    ComputeSprungMasses(mass, l.com, l.wheels, shares);
    float total = 0, mx = 0, mz = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
      ASSERT_TRUE(std::isfinite(shares[i])) << "wheel " << i;
      EXPECT_GE(shares[i], 0) << "wheel " << i;
      total += shares[i];
      mx += shares[i] * l.wheels[i].x;
      mz += shares[i] * l.wheels[i].z;
    }
    EXPECT_NEAR(total, mass, 0.01f);
    // For the other layouts the centre lies where no set of shares can balance it, such as beside
    // a single row, so only the total and the signs are checked.
    if (l.balanced) {
      EXPECT_NEAR(mx / total, l.com.x, 0.01f);
      EXPECT_NEAR(mz / total, l.com.z, 0.01f);
    }
  }
}

// Wheel spots come from the body's inverse rotation, so a car at rest is a rounding error off square; its
// shares must stay the square car's (these spots once tipped a hatchback's balance by 110 kg a wheel).
TEST(SprungMass, ACarARoundingErrorOffSquareKeepsItsBalance) {
  const std::vector<Vector3> wheels = {
      {-0.75f, 0, 1.25000012f}, {0.75000006f, 0, 1.25f}, {-0.74999994f, 0, -1.25f}, {0.75000006f, 0, -1.25f}};
  std::vector<float> shares(4);
  ComputeSprungMasses(1150, {0, 0.5f, 0.25f}, wheels, shares);
  // The front axle takes (1.25 + 0.25) / 2.5 = 0.6 of 1150, which is 690 or 345 a wheel; the rear
  // keeps 460 or 230 a wheel.
  const float expected[] = {345, 345, 230, 230};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(shares[i], expected[i], 0.5f) << "wheel " << i;
}

TEST(SprungMass, DegenerateLayoutsShareAsFarAsTheWheelsReach) {
  // In a row the balance along the row still holds; across it nothing can be done.
  std::vector<Vector3> row = Grid(1, 3, 0, 2);
  std::vector<float> s(3);
  // The centre is 5 units to the side of the row, which must not upset the balance along z: the
  // mean z still comes out at 0.5.
  ComputeSprungMasses(300, {5, 0, 0.5f}, row, s);
  EXPECT_NEAR((s[0] * row[0].z + s[1] * row[1].z + s[2] * row[2].z) / 300, 0.5f, 0.01f);
  // A single spot carries equal shares.
  std::vector<Vector3> spot(3, Vector3{1, 0, 1});
  ComputeSprungMasses(300, {0, 0, 0}, spot, s);
  for (float v : s) EXPECT_FLOAT_EQ(v, 100);
  // A centre of mass beyond the last wheel loads that wheel most and never asks for a negative share.
  ComputeSprungMasses(300, {0, 0, 9}, row, s);
  // The row ends at z = 1 and the centre is at 9, so the first wheel is held at exactly 0 while
  // the total stays 300.
  EXPECT_FLOAT_EQ(s[0], 0);
  EXPECT_GT(s[2], s[1]);
  EXPECT_NEAR(s[0] + s[1] + s[2], 300, 0.01f);
}

TEST(SprungMass, BadInputGivesEvenSharesOrZeros) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Vector3> car = Grid(2, 2, 1.6f, 2.7f);
  std::vector<float> s(4);
  // With no usable centre the mass is split evenly, 800 / 4 = 200, so NaN does not spread into the
  // shares.
  ComputeSprungMasses(800, {nan, 0, 0}, car, s);
  for (float v : s) EXPECT_FLOAT_EQ(v, 200);
  car[1].x = inf;
  ComputeSprungMasses(800, {0, 0, 0}, car, s);
  for (float v : s) EXPECT_FLOAT_EQ(v, 200);
  // The infinite wheel spot is still in place here, and a mass that is zero, negative or NaN gives
  // zeros all the same.
  for (float mass : {0.0f, -5.0f, nan}) {
    ComputeSprungMasses(mass, {0, 0, 0}, car, s);
    for (float v : s) EXPECT_FLOAT_EQ(v, 0);
  }
  ComputeSprungMasses(800, {0, 0, 0}, std::span<const Vector3>(), std::span<float>());  // nothing to do
}

class SprungMassWorldTest : public WorldTest {};

// Twenty wheels stand at z = -9 to 9 and the centre of mass at z = 2 is well inside that span, so
// each wheel can carry part of the load. The mean wheel position weighted by the shares must come
// back to 2.
TEST_F(SprungMassWorldTest, EveryWheelOfALongBodyCarriesItsShare) {
  physics_test::Ground(world);
  SceneObject& root = world.CreateObject("Train");
  root.transform().SetPosition({0, 0.1f, 0});
  root.AddComponent<BoxCollider>().size = {2, 0.5f, 20};
  auto& rb = root.AddComponent<RigidBody>();
  rb.mass = 6000;
  rb.SetCenterOfMass({0, 0.5f, 2});
  std::vector<WheelCollider*> wheels;
  for (const Vector3& spot : Grid(2, 10, 1.8f, 18)) {
    SceneObject& o = root.CreateChild("Wheel");
    o.transform().SetLocalPosition({spot.x, 0, spot.z});
    auto& wc = o.AddComponent<WheelCollider>();
    wc.radius = 0.4f;
    wc.center = {0, 0.5f, 0};
    wheels.push_back(&wc);
  }
  // One step is enough for the wheels to receive their shares, and it also takes up the mass
  // written straight into the field.
  world.GetSystem<PhysicsWorld>()->FixedStep(0.02f);
  float total = 0, moment = 0;
  for (WheelCollider* w : wheels) {
    EXPECT_GT(w->sprungMass(), 0);
    total += w->sprungMass();
    moment += w->sprungMass() * w->transform().localPosition().z;
  }
  EXPECT_NEAR(total, 6000, 1);
  EXPECT_NEAR(moment / total, 2, 0.01f);
}
