/*
 * Tests the pool through the Task handles that Run returns: wait on a handle, then read its status
 * and error. Where timing matters, promises pin it down: work signals that it has started before
 * the test cancels it or shuts the pool down. Several tests use a single worker, so one blocking
 * task is enough to keep everything behind it queued.
 */
#include "engine/tasks/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"

namespace {

using engine::CancellationSource;
using engine::CancellationToken;
using engine::Task;
using engine::ThreadPool;

// Holds a worker busy until released, so later tasks stay queued.
class Gate {
 public:
  // Returns only once the worker is inside the task, so on a one-worker pool whatever is queued
  // next cannot start. Call it once per Gate, as a promise can be set only once. The task uses
  // this and ignores its token, so the Gate must outlive it and Release must be called, or the
  // worker stays blocked.
  Task Occupy(ThreadPool& pool) {
    Task t = pool.Run([this](CancellationToken) {
      entered_.set_value();
      released_.wait();
    });
    entered_.get_future().wait();
    return t;
  }
  void Release() { release_.set_value(); }

 private:
  std::promise<void> entered_;
  std::promise<void> release_;
  // Initialised from release_, so it must stay declared after it.
  std::shared_future<void> released_ = release_.get_future().share();
};

TEST(ThreadPool, RunsEveryTaskOffTheCallingThread) {
  ThreadPool pool(3);
  EXPECT_EQ(pool.WorkerCount(), 3);
  std::atomic<int> sum{0};
  std::atomic<bool> ranHere{false};
  const auto caller = std::this_thread::get_id();
  std::vector<Task> tasks;
  for (int i = 1; i <= 100; ++i)
    tasks.push_back(pool.Run([&, i](CancellationToken) {
      sum += i;
      if (std::this_thread::get_id() == caller) ranHere = true;
    }));
  for (const Task& t : tasks) {
    t.Wait();
    EXPECT_EQ(t.GetStatus(), Task::Status::Succeeded);
  }
  // 1 + 2 + ... + 100 = 100 * 101 / 2 = 5050, so no task was lost or run twice.
  EXPECT_EQ(sum.load(), 5050);
  EXPECT_FALSE(ranHere.load());
  EXPECT_GE(ThreadPool::DefaultWorkerCount(), 1);
}

TEST(ThreadPool, ExceptionsFaultTheTaskAreLoggedAndTheWorkerLivesOn) {
  ThreadPool pool(1);
  engine::LogCapture log;
  Task failing = pool.Run([](CancellationToken) { throw std::runtime_error("road closed"); });
  Task odd = pool.Run([](CancellationToken) { throw 42; });
  std::atomic<bool> ran{false};
  Task after = pool.Run([&](CancellationToken) { ran = true; });
  // With one worker, this finishing shows that the same thread survived both throws.
  after.Wait();
  failing.Wait();
  odd.Wait();
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_TRUE(failing.IsCompleted());
  EXPECT_EQ(failing.Error(), "road closed");
  EXPECT_TRUE(odd.IsFaulted());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "road closed"));
  EXPECT_TRUE(ran.load());
  EXPECT_FALSE(after.IsFaulted());
}

TEST(ThreadPool, WorkCancelledWhileQueuedNeverRuns) {
  ThreadPool pool(1);
  Gate gate;
  Task blocker = gate.Occupy(pool);
  CancellationSource source;
  std::atomic<bool> ran{false};
  Task queued = pool.Run([&](CancellationToken) { ran = true; }, source.Token());
  EXPECT_FALSE(queued.IsCompleted());
  // Must come before Release: a freed worker could otherwise start the queued task before it is
  // cancelled.
  source.Cancel();
  gate.Release();
  queued.Wait();
  EXPECT_TRUE(queued.IsCanceled());
  EXPECT_FALSE(ran.load());
  blocker.Wait();
  EXPECT_EQ(blocker.GetStatus(), Task::Status::Succeeded);
}

TEST(ThreadPool, RunningWorkSeesTheCallersCancellation) {
  ThreadPool pool(1);
  CancellationSource source;
  std::promise<void> started;
  Task task = pool.Run(
      [&](CancellationToken token) {
        started.set_value();
        while (!token.IsCancellationRequested()) std::this_thread::yield();
      },
      source.Token());
  // Without this wait the cancel could arrive while the task is still queued, and it would end as
  // Canceled instead of Succeeded.
  started.get_future().wait();
  source.Cancel();
  task.Wait();
  EXPECT_EQ(task.GetStatus(), Task::Status::Succeeded);  // it ran and returned on its own
}

TEST(ThreadPool, ShutdownCancelsQueuedAndRunningWorkAndJoins) {
  auto pool = std::make_unique<ThreadPool>(1);
  std::promise<void> started;
  std::atomic<bool> sawCancel{false};
  Task running = pool->Run([&](CancellationToken token) {
    started.set_value();
    while (!token.IsCancellationRequested()) std::this_thread::yield();
    sawCancel = true;
  });
  // Once this returns, the only worker is busy, so the next task is certain to be queued.
  started.get_future().wait();
  std::atomic<bool> queuedRan{false};
  Task queued = pool->Run([&](CancellationToken) { queuedRan = true; });

  // No source was passed to Run, so the running loop ends only because Shutdown cancels the token
  // the pool handed it; otherwise the join would never return.
  pool->Shutdown();
  EXPECT_TRUE(pool->IsShutDown());
  EXPECT_TRUE(running.IsCompleted());  // joined: nothing is still running
  EXPECT_TRUE(sawCancel.load());
  EXPECT_TRUE(queued.IsCanceled());
  EXPECT_FALSE(queuedRan.load());

  engine::LogCapture log;
  // Refused work still gets a usable handle, already Canceled, so no Wait is needed before
  // checking it.
  Task late = pool->Run([&](CancellationToken) { queuedRan = true; });
  EXPECT_TRUE(late.IsCanceled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "shut down"));
  pool.reset();  // a second shutdown in the destructor is harmless
  EXPECT_FALSE(queuedRan.load());
}

TEST(ThreadPool, SharedPoolRunsWork) {
  std::atomic<bool> ran{false};
  // Wait also protects ran, a local captured by reference that must not go out of scope before the
  // shared pool has finished with it.
  ThreadPool::Shared().Run([&](CancellationToken) { ran = true; }).Wait();
  EXPECT_TRUE(ran.load());
  EXPECT_EQ(&ThreadPool::Shared(), &ThreadPool::Shared());
}

}  // namespace
