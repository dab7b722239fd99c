/*
 * Writes material files into a temporary asset folder and loads them by bare name, checking that
 * out-of-range values are clamped with a warning naming file and field, while values within range
 * load silently.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace engine;

namespace {

class PhysicsMaterialFiles : public testing_support::TempAssetsTest {};

TEST_F(PhysicsMaterialFiles, ValuesOutsideTheirRangeAreClampedWithAWarning) {
  // Each value breaks a different limit: −0.5 rises to 0, 5000 drops to 10 and 3 drops to 1.
  // Loading still succeeds.
  testing_support::WriteFile(assets.File("physics/Ice.json"),
                             R"({"dynamicFriction": -0.5, "staticFriction": 5000, "bounciness": 3})");
  // Zero static friction and a bounciness of 1 sit exactly on their limits, which count as inside
  // the range.
  testing_support::WriteFile(assets.File("physics/Rubber.json"),
                             R"({"dynamicFriction": 1.2, "staticFriction": 0, "bounciness": 1})");
  auto ice = Assets::Load<PhysicsMaterial>("Ice");
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(ice->dynamicFriction, 0.0f);
  EXPECT_EQ(ice->staticFriction, 10.0f);
  EXPECT_EQ(ice->bounciness, 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "physics/Ice.json: PhysicsMaterial.dynamicFriction: -0.5 is outside"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "physics/Ice.json: PhysicsMaterial.staticFriction: 5000 is outside"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "physics/Ice.json: PhysicsMaterial.bounciness: 3 is outside 0..1"));

  // Ice's warnings would otherwise still be in the log and fail the check that Rubber raises none.
  log.Clear();
  auto rubber = Assets::Load<PhysicsMaterial>("Rubber");
  ASSERT_NE(rubber, nullptr);
  EXPECT_EQ(rubber->dynamicFriction, 1.2f) << "friction above 1 is a real surface";
  EXPECT_EQ(rubber->name(), "Rubber") << "a loaded material keeps its asset name";
  EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
}

}  // namespace
