#pragma once
// The world's routines and invokes: who owns them, what each waits for, and when they resume.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
struct ObjectLife;

class RoutineScheduler {
 public:
  // Reads due times and frame numbers from `time`, which must outlive the scheduler.
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine to its first wait at once; refused (empty handle) when the owner is inactive.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAllOf(const Component& owner);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const { return routines_.size(); }
  // Destroys every routine without resuming it (world teardown).
  void Clear();

  // The points of the frame where waiting routines resume, each in start order.
  void ResumeFixedStep();    // after a fixed step's FixedUpdates and systems
  void ResumeAfterUpdate();  // next frame, scaled and real seconds, conditions
  void ResumeEndOfFrame();   // after drawing

  void AddInvoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn);
  void RunInvokes();
  void CancelInvokes(const Component& owner, const std::string* name);
  bool IsInvoking(const Component& owner, const std::string& name) const;

 private:
  struct Entry;
  struct Invoke;
  // Waiting routines filed by what they wait for, so a frame touches only the ones that may resume.
  // A filing is stale once its routine is gone or has been filed again (newer seq).
  struct Filed {
    uint64_t id;
    uint64_t seq;
  };
  struct Timed {
    double due;
    uint64_t id;
    uint64_t seq;
    bool operator>(const Timed& o) const { return due > o.due || (due == o.due && id > o.id); }
  };

  Entry* Live(uint64_t id, uint64_t seq);
  void Resume(uint64_t id);
  void File(Entry& e);
  void Finish(uint64_t id);
  bool ConditionHolds(uint64_t id);
  void RunDue(std::vector<uint64_t>& due);

  const TimeState& time_;
  std::unordered_map<uint64_t, std::unique_ptr<Entry>> routines_;
  std::vector<Filed> waitFrame_, waitFixed_, waitEnd_, waitCondition_;
  std::vector<Timed> waitScaled_, waitReal_;                          // min-heaps on due time
  std::unordered_map<const Component*, std::set<uint64_t>> byOwner_;  // ids in start order
  uint64_t nextId_ = 0;
  uint64_t nextSeq_ = 0;
  // Invokes in the order they were asked for; a min-heap on due time says which may run, so a frame in which
  // none is due looks at none of them. Cancelled entries stay until a sweep, which rebuilds the heap.
  struct DueInvoke {
    double due;
    Invoke* entry;
    bool operator>(const DueInvoke& o) const { return due > o.due; }
  };
  void Schedule(Invoke& e);
  void DropInvoke(Invoke& e);
  void SweepInvokes();
  std::vector<std::unique_ptr<Invoke>> invokes_;
  std::vector<DueInvoke> dueInvokes_;
  std::vector<Invoke*> runNow_;
  size_t cancelledInvokes_ = 0;
  uint64_t nextInvokeOrder_ = 0;
};

}  // namespace engine
