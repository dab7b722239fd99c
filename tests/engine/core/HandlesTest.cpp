/*
 * Exercises Ref, a handle that yields its target while that exists and afterwards reads as empty
 * yet remembers that the target was destroyed. Destroy empties handles at once, while the object
 * stays in memory until later in the frame, and some tests work in that gap. Others copy, move and
 * convert handles, or create objects on several threads. LifeTable's count of slots in use is
 * compared before and after to show that destroyed objects return theirs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "Probe.h"
#include "engine/core/LifeTable.h"
#include "support/Harness.h"

using namespace engine;
using core_test::Probe;

namespace {

class Handles : public testing_support::WorldTest {};

// Destroys its victim in Update and takes handles to it while it still exists.
struct Reaper : Component {
  CD_COMPONENT(Reaper, Component)
  Probe* victim = nullptr;
  // Set from the raw pointer after Destroy, so it has a target to remember and reads as destroyed,
  // not merely empty.
  Ref<Probe> takenAfter;
  // Converted after Destroy from a handle that is already empty, so there is no target left to
  // carry over.
  Ref<Component> convertedAfter;
  // Converted while the victim is alive, so it follows the victim into destruction like a handle
  // taken directly.
  Ref<Component> convertedBefore;
  bool victimAnswered = false;
  void Update() override {
    if (!victim) return;
    convertedBefore = Ref<Probe>(victim);
    world().Destroy(&victim->sceneObject());
    // The raw pointer may still be used here: Destroy has marked the object, but its deletion
    // waits until this Update is over.
    takenAfter.Reset(victim);
    convertedAfter = Ref<Probe>(victim);
    victimAnswered = victim->label == "p";
    // One shot: by the next frame the victim is deleted and the pointer must not be touched again.
    victim = nullptr;
  }
};

TEST_F(Handles, AHandleTakenBetweenDestroyAndDeletionIsEmptyAndDestroyed) {
  Probe& p = world.CreateObject("car").AddComponent<Probe>();
  Reaper& r = world.CreateObject("reaper").AddComponent<Reaper>();
  r.victim = &p;
  Frames(1);
  EXPECT_TRUE(r.victimAnswered);
  EXPECT_FALSE(r.takenAfter);
  EXPECT_TRUE(r.takenAfter.wasDestroyed());
  EXPECT_FALSE(r.convertedBefore);
  EXPECT_TRUE(r.convertedBefore.wasDestroyed());
  // Converting an empty handle gives an empty one, not a destroyed one.
  EXPECT_FALSE(r.convertedAfter);
  EXPECT_FALSE(r.convertedAfter.wasDestroyed());
}

TEST_F(Handles, CopiesConversionsMovesAndResets) {
  SceneObject& obj = world.CreateObject("a");
  Probe& p = obj.AddComponent<Probe>();
  Probe& q = obj.AddComponent<Probe>();
  Ref<Probe> a(&p);
  Ref<Probe> copy = a;
  Ref<Component> base = a;
  EXPECT_TRUE(copy == a);
  EXPECT_TRUE(base == static_cast<Component*>(&p));
  EXPECT_FALSE(a == Ref<Probe>(&q));

  Ref<Probe> moved = std::move(copy);
  EXPECT_EQ(moved.get(), &p);
  // A move empties its source without marking it destroyed, because the target lives on under the
  // other handle.
  EXPECT_FALSE(copy);
  EXPECT_FALSE(copy.wasDestroyed());
  Ref<Probe> assigned(&q);
  // The assigned handle lets go of q and takes over p, leaving the source empty as move
  // construction does.
  assigned = std::move(moved);
  EXPECT_EQ(assigned.get(), &p);
  EXPECT_FALSE(moved);

  Ref<Probe> never;
  EXPECT_FALSE(never);
  EXPECT_FALSE(never.wasDestroyed());
  EXPECT_TRUE(never == Ref<Probe>(nullptr));

  world.Destroy(&p);
  // Pointers to the handles, so the originals are tested and not copies. The two moved-from
  // handles are absent because they no longer refer to p.
  for (const Ref<Probe>* r : {&a, &assigned}) {
    EXPECT_FALSE(*r);
    EXPECT_TRUE(r->wasDestroyed());
  }
  EXPECT_FALSE(base);
  EXPECT_TRUE(base.wasDestroyed());
  // A destroyed handle equals an empty one; setting it again forgets the old target.
  EXPECT_TRUE(a == never);
  a.Reset(&q);
  EXPECT_EQ(a.get(), &q);
  a.Reset();
  EXPECT_FALSE(a.wasDestroyed());
}

// A component whose Component part does not start the object: conversions must move the pointer.
struct Extra {
  // The virtual destructor and the payload give this base a size of its own, which pushes the
  // Component part of Offset away from the start of the object.
  virtual ~Extra() = default;
  int payload[5] = {};
};
struct Offset : Extra, Component {
  CD_COMPONENT(Offset, Component)
};

TEST_F(Handles, ConversionToABaseAtAnOffsetKeepsTheBasePointer) {
  Offset& o = world.CreateObject("o").AddComponent<Offset>();
  Ref<Offset> exact(&o);
  Ref<Component> base = exact;
  // Guards the test itself: with equal addresses a conversion that forgot to move the pointer
  // would pass unnoticed.
  ASSERT_NE(static_cast<void*>(static_cast<Component*>(&o)), static_cast<void*>(&o));
  EXPECT_EQ(base.get(), static_cast<Component*>(&o));
  EXPECT_EQ(&base->sceneObject(), &o.sceneObject());
}

// An Object outside any world, so threads can create and delete it with nothing but the slot table
// shared between them.
struct Plain : Object {
  int index = 0;
};

TEST_F(Handles, ObjectsMadeOnManyThreadsGetTheirOwnSlotsAndGiveThemBack) {
  const uint32_t before = detail::LifeTable::InUse();
  constexpr int kThreads = 4, kEach = 3000;
  // Sized before the threads start; each thread then touches only the element at its own t, so the
  // lists need no lock.
  std::vector<std::vector<std::unique_ptr<Plain>>> made(kThreads);
  std::vector<std::vector<Ref<Plain>>> refs(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        made[t].push_back(std::make_unique<Plain>());
        // Unique over all threads: t = 2 and i = 5 give 6005. A handle that reached another object
        // through a reused slot would show the wrong number.
        made[t].back()->index = t * kEach + i;
        // Taken before the possible reset below, so the handle sees its target go.
        refs[t].emplace_back(made[t].back().get());
        // Some go at once, so slots are freed and taken again while the others make theirs.
        if (i % 3 == 0) made[t].back().reset();
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) {
      const Ref<Plain>& r = refs[t][static_cast<size_t>(i)];
      // A third of the objects, 1000 per thread, are gone already. Their slots may have new
      // owners, yet the old handles must not come alive again.
      if (i % 3 == 0) {
        ASSERT_FALSE(r) << t << "/" << i;
        ASSERT_TRUE(r.wasDestroyed());
      } else {
        ASSERT_TRUE(r) << t << "/" << i;
        ASSERT_EQ(r->index, t * kEach + i);
      }
    }
  // Handles copied and dropped on other threads count nothing; the objects go on this one.
  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::vector<Ref<Plain>> copies(refs[t].begin(), refs[t].end());
      copies.clear();
    });
  for (auto& th : threads) th.join();
  made.clear();
  for (auto& list : refs)
    for (auto& r : list) ASSERT_TRUE(!r && r.wasDestroyed());
  // The handles in refs still exist at this point, so a slot returns with its object and is not
  // held back by handles to it.
  EXPECT_EQ(detail::LifeTable::InUse(), before);
}

TEST_F(Handles, SlotsOfDestroyedSceneObjectsComeBackAfterTheFrame) {
  Frames(1);
  const uint32_t before = detail::LifeTable::InUse();
  std::vector<Ref<SceneObject>> cars;
  for (int i = 0; i < 50; ++i) {
    SceneObject& car = world.CreateObject("car");
    // Four children with a probe each, while only the car is destroyed below: the slots of the
    // whole tree must come back.
    for (int w = 0; w < 4; ++w) car.CreateChild("wheel").AddComponent<Probe>();
    cars.emplace_back(&car);
  }
  EXPECT_GT(detail::LifeTable::InUse(), before);
  for (auto& c : cars) world.Destroy(c.get());
  Frames(1);
  EXPECT_EQ(detail::LifeTable::InUse(), before);
}

}  // namespace
