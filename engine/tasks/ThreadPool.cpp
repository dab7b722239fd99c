/*
 * Feeds a locked queue of jobs to a fixed set of worker threads and reports each outcome through
 * the job's Task state. Run adds jobs, WorkerLoop takes them in order, and Execute runs each with
 * a token linked to both the caller and the pool. Shutdown stops intake, finishes queued jobs as
 * Canceled, signals running ones and then joins the workers.
 */
#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {
thread_local const ThreadPool* tCurrentPool = nullptr;
}  // namespace

int ThreadPool::DefaultWorkerCount() {
  // hardware_concurrency may return 0 when the count is unknown, which gives 1 worker here; 8
  // cores give 7.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, cores - 1);
}

ThreadPool::ThreadPool(int workerCount) : workerCount_(workerCount > 0 ? workerCount : DefaultWorkerCount()) {
  const int count = workerCount_;
  // Logging first also makes the log outlive a pool held in a function-local static.
  Log::Debug("Thread pool starting {} workers", count);
  workers_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

Task ThreadPool::Run(Work work, CancellationToken token) {
  auto state = std::make_shared<Task::State>();
  if (!work) {
    Log::Error("Thread pool was given an empty task");
    Task::Finish(*state, Task::Status::Faulted, "empty task");
    return Task(state);
  }
  {
    std::lock_guard lock(mutex_);
    // Tested under the same lock as the push, so a job is either queued in time for Shutdown to
    // collect it or refused below, and its task finishes either way.
    if (!stopping_) {
      queue_.push_back(Job{std::move(work), std::move(token), state});
      wake_.notify_one();
      return Task(state);
    }
  }
  Log::Warning("Thread pool is shut down; task not run");
  Task::Finish(*state, Task::Status::Canceled);
  return Task(state);
}

void ThreadPool::WorkerLoop() {
  tCurrentPool = this;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Stopping wins over a non-empty queue, because Shutdown takes the remaining jobs and
      // finishes them itself.
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Execute(job);
  }
}

void ThreadPool::Execute(Job& job) {
  // Catches a job whose caller cancelled while it was queued, and one taken from the queue just
  // before Shutdown.
  if (job.callerToken.IsCancellationRequested() || shutdown_.IsCancellationRequested()) {
    Task::Finish(*job.state, Task::Status::Canceled);
    return;
  }
  {
    std::lock_guard lock(job.state->mutex);
    job.state->status = Task::Status::Running;
  }
  // The work sees one token that trips on either the caller's request or our shutdown.
  CancellationSource linked;
  // The captured copy shares its state with `linked`. If cancellation came after the check above,
  // Register runs the callback at once, so the work still starts with a cancelled token.
  const auto fromCaller = job.callerToken.Register([linked]() mutable { linked.Cancel(); });
  const auto fromPool = shutdown_.Token().Register([linked]() mutable { linked.Cancel(); });
  Task::Status status = Task::Status::Succeeded;
  std::string error;
  try {
    job.work(linked.Token());
  } catch (const std::exception& e) {
    status = Task::Status::Faulted;
    error = e.what();
  } catch (...) {
    status = Task::Status::Faulted;
    error = "unknown exception";
  }
  // A caller's token can outlive many tasks, so its callback is removed here to keep them from
  // piling up. An id of 0 is ignored.
  job.callerToken.Unregister(fromCaller);
  shutdown_.Token().Unregister(fromPool);
  if (status == Task::Status::Faulted) Log::Error("Task failed: {}", error);
  Task::Finish(*job.state, status, std::move(error));
}

void ThreadPool::Shutdown() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  shutdown_.Cancel();
  // Without this, anyone waiting on a dropped job's task would block forever.
  for (Job& job : dropped) Task::Finish(*job.state, Task::Status::Canceled);

  if (tCurrentPool == this) {
    // A worker cannot join itself; the destructor or a later Shutdown from outside joins.
    Log::Warning("Thread pool shut down from one of its own tasks; workers are joined later");
    return;
  }
  // Joined outside the lock, since a worker needs the mutex to wake and see stopping_. The swap
  // leaves the member empty, so a later Shutdown has nothing to join.
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (std::thread& t : workers)
    if (t.joinable()) t.join();
}

bool ThreadPool::IsShutDown() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

}  // namespace engine
