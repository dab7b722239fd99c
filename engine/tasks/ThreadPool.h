#pragma once
// A fixed set of worker threads that run cancellable tasks off the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine {

class ThreadPool {
 public:
  using Work = std::function<void(CancellationToken)>;

  // workerCount <= 0 picks DefaultWorkerCount().
  explicit ThreadPool(int workerCount = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // One core is left to the main thread.
  static int DefaultWorkerCount();
  int WorkerCount() const { return workerCount_; }

  // The work receives a token cancelled when `token` is or when the pool shuts down. Work still queued when
  // its token is cancelled never runs and its task reads Canceled; exceptions are logged and fault the task.
  Task Run(Work work, CancellationToken token = {});

  // Cancels queued and running work and joins the workers. Later Run calls return cancelled tasks.
  void Shutdown();
  bool IsShutDown() const;

  // The process-wide pool; the app shuts it down explicitly before exit.
  static ThreadPool& Shared();

 private:
  struct Job {
    Work work;
    CancellationToken callerToken;
    std::shared_ptr<Task::State> state;
  };

  void WorkerLoop();
  void Execute(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> workers_;
  CancellationSource shutdown_;
  int workerCount_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
