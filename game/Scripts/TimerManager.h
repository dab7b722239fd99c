#pragma once
// Runs an action once after a delay on a timer thread, whatever the frame loop or pause state is doing.
#include <functional>
#include <string>

namespace engine {
class OneShotTimers;
}

// Actions run off the main thread: anything that touches scene objects must be posted to
// engine::MainThreadQueue::Shared() from inside the action.
class TimerManager {
 public:
  TimerManager() = delete;

  // Schedules `action` once, `delaySeconds` from now. While a run named `timerKey` is pending or running,
  // further requests under that name are ignored; an empty name is an unnamed run, never merged. A null
  // action throws std::invalid_argument ("Action cannot be null.").
  static void RunTimeOnce(float delaySeconds, std::function<void()> action, const std::string& timerKey = {});

  // The timer service that runs the actions: tests pass one on a fake clock; nullptr goes back to the
  // default (the real clock and the shared thread pool). Forgets the names of runs of the previous service.
  static void UseTimers(engine::OneShotTimers* timers);

  // For shutdown: drops pending runs, waits for actions under way and refuses later requests.
  static void Shutdown();
};
