/*
 * Posts actions to a queue and drains it on the test's own thread, checking order, counts and
 * error handling. Drain returns how many actions it ran, those that threw included, and leaves
 * work posted meanwhile for the next call.
 */
#include "engine/tasks/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::MainThreadQueue;

TEST(MainThreadQueue, RunsInPostingOrderOnTheDrainingThread) {
  MainThreadQueue queue;
  std::vector<int> order;
  const auto self = std::this_thread::get_id();
  bool otherThread = false;
  for (int i = 0; i < 5; ++i)
    queue.Post([&, i] {
      order.push_back(i);
      // Or-ing keeps the flag set once a single action has run on the wrong thread.
      otherThread |= std::this_thread::get_id() != self;
    });
  EXPECT_EQ(queue.PendingCount(), 5u);
  EXPECT_EQ(queue.Drain(), 5u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, WorkPostedDuringADrainRunsOnTheNextDrain) {
  MainThreadQueue queue;
  std::vector<std::string> log;
  queue.Post([&] {
    log.push_back("first");
    queue.Post([&] { log.push_back("posted while draining"); });
  });
  queue.Post([&] { log.push_back("second"); });
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(log.back(), "posted while draining");
}

TEST(MainThreadQueue, ExceptionsAreLoggedAndTheRestStillRuns) {
  MainThreadQueue queue;
  bool after = false;
  queue.Post([] { throw std::runtime_error("bad callback"); });
  // An int is not a std::exception, so a handler for that type alone would let it escape from
  // Drain.
  queue.Post([] { throw 7; });
  queue.Post([&] { after = true; });
  engine::LogCapture log;
  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad callback"));
  EXPECT_EQ(log.Count("Main-thread action failed"), 2);
}

TEST(MainThreadQueue, PostsFromManyThreadsAllArrive) {
  MainThreadQueue& queue = MainThreadQueue::Shared();
  // The shared queue outlives a single test, so leftovers would upset the exact count below.
  queue.Clear();
  int total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // total can be a plain int because the threads only post the increments; all 4 * 250 = 1000
      // run in the Drain below, on this thread.
      for (int i = 0; i < 250; ++i) queue.Post([&] { ++total; });
    });
  for (auto& th : threads) th.join();
  queue.Post({});  // ignored
  EXPECT_EQ(queue.Drain(), 1000u);
  EXPECT_EQ(total, 1000);
}

}  // namespace
