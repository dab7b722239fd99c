/*
 * Replaces the global operator new with a counting one and checks that physics steps with two
 * driving cars and a resting crate allocate nothing once they have settled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counts every allocation of this test program; the physics step is measured between two reads.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failed allocation.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

class SteadyStepTest : public WorldTest {};

TEST_F(SteadyStepTest, DrivingCarsAndContactsAllocateNothingPerStep) {
  Ground(world);
  TestCar a(world, {0, 0.05f, 0});
  TestCar b(world, {10, 0.05f, 0});
  Box(world, "Crate", {-10, 0.5f, 0});  // resting contact, delivered every step
  for (TestCar* car : {&a, &b}) car->Drive(0.3f, 0, 0, 15);
  auto& physics = *world.GetSystem<PhysicsWorld>();
  // The first 200 steps let buffers grow to their working size before counting starts. FixedStep
  // is called directly, so only physics work is counted.
  for (int i = 0; i < 200; ++i) physics.FixedStep(0.02f);
  long before = g_allocations.load();
  for (int i = 0; i < 100; ++i) physics.FixedStep(0.02f);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(a.body->velocity().magnitude(), 1.0f);
}
