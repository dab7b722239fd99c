#pragma once
// Hands work from any thread to the main thread, which runs it when the frame loop drains the queue.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Safe from any thread.
  void Post(std::function<void()> action);
  // Runs everything posted before the call, in posting order; actions posted while draining wait for the
  // next drain so a self-reposting action cannot stall the frame. Exceptions are logged. Returns the count run.
  std::size_t Drain();
  std::size_t PendingCount() const;
  // Drops queued actions without running them.
  void Clear();

  // The frame loop drains this one once per frame.
  static MainThreadQueue& Shared();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
