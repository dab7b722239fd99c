/*
 * Resumes coroutines and runs delayed calls at set points of the frame. Start runs a routine to
 * its first wait; File turns that wait into an id and seq pair in the list or heap for its kind.
 * The Resume passes collect pairs that are due, drop stale ones through Live, and hand the ids to
 * RunDue, which leads back to File or ends in Finish. Invokes are separate: invokes_ owns them,
 * while dueInvokes_ orders plain pointers to them by due time.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Held by unique_ptr, so its address stays put when a resumed routine starts another and routines_
// rehashes. Once started, owner serves as a key into byOwner_; whether the component still exists
// is read from ownerLife.
struct RoutineScheduler::Entry {
  uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<ObjectLife> ownerLife;
  WaitKind kind = WaitKind::None;
  double due = 0;
  std::function<bool()> predicate;
  uint64_t waitingFor = 0;
  std::vector<uint64_t> waiters;  // routines waiting for this one to finish
  int64_t filedFrame = -1;        // frame in which it was filed; frame waits resume on a later frame
  uint64_t seq = 0;               // bumped on every filing
  bool stopped = false;
  bool running = false;  // resuming, or its condition is being asked: it must not be freed yet
};

struct RoutineScheduler::Invoke {
  Component* owner = nullptr;
  std::shared_ptr<ObjectLife> ownerLife;
  std::string name;
  std::function<void()> fn;
  double due = 0;
  double repeat = -1;
  uint64_t order = 0;  // when it was asked for: invokes due in one frame run in this order
  bool cancelled = false;
};

// Swallowing the exception lets the coroutine reach its final suspend point, so Resume sees done()
// and finishes it like a normal return, waking its waiters.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine threw and was stopped: {}", e.what());
  } catch (...) {
    Log::Error("A routine threw and was stopped");
  }
}

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  // An Entry does not own its coroutine frame, so erasing the map alone would leak the frames.
  for (auto& [id, e] : routines_)
    if (e->handle) e->handle.destroy();
  routines_.clear();
  byOwner_.clear();
  waitFrame_.clear();
  waitFixed_.clear();
  waitEnd_.clear();
  waitCondition_.clear();
  waitScaled_.clear();
  waitReal_.clear();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.owner() || !owner.owner()->activeInHierarchy() || owner.isDestroyed()) {
    Log::Warning("{}: a routine could not start because the object is inactive",
                 owner.owner() ? owner.owner()->name() : "?");
    h.destroy();
    return {};
  }
  auto e = std::make_unique<Entry>();
  e->id = ++nextId_;
  e->handle = h;
  e->owner = &owner;
  e->ownerLife = owner.life();
  uint64_t id = e->id;
  routines_.emplace(id, std::move(e));
  byOwner_[&owner].insert(id);
  // Registered first, so the routine can be found and stopped during this first run. It may also
  // finish here; the returned id then no longer counts as running.
  Resume(id);
  return {id};
}

// Null for a stale filing: once a routine filed with seq 7 is filed again with seq 8, the pair
// holding 7 no longer matches.
RoutineScheduler::Entry* RoutineScheduler::Live(uint64_t id, uint64_t seq) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return nullptr;
  Entry* e = it->second.get();
  return e->seq == seq && !e->stopped && !e->running ? e : nullptr;
}

void RoutineScheduler::Resume(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  Entry& e = *it->second;
  if (e.stopped || e.running) return;
  // While this is set, Stop just marks the entry; destroying a coroutine frame that is still
  // executing would be undefined behaviour.
  e.running = true;
  e.kind = WaitKind::None;
  e.handle.resume();
  // Entries are held by pointer and a running one is never freed, so `e` is still valid here.
  e.running = false;
  if (e.stopped || e.handle.done()) {
    Finish(id);
    return;
  }
  File(e);
}

void RoutineScheduler::File(Entry& e) {
  WaitState w = std::move(e.handle.promise().wait);
  // Reset so that a later suspension that sets no wait reads as None and becomes a next-frame
  // wait, instead of repeating the old one.
  e.handle.promise().wait = {};
  e.kind = w.kind == WaitKind::None ? WaitKind::NextFrame : w.kind;
  e.predicate = std::move(w.predicate);
  e.waitingFor = w.routine;
  e.filedFrame = time_.frameCount;
  e.seq = ++nextSeq_;
  // Must precede the switch, as it may change the kind: with a finished target or an empty handle
  // nothing would wake the routine, so it waits for the next frame.
  if (e.kind == WaitKind::Routine) {
    auto target = routines_.find(e.waitingFor);
    if (target == routines_.end()) e.kind = WaitKind::NextFrame;
    else
      target->second->waiters.push_back(e.id);
  }
  Filed f{e.id, e.seq};
  switch (e.kind) {
    case WaitKind::Seconds:
      // At time 10 a wait of 1.5 is due at 11.5; greater<> keeps the earliest due time at the
      // front.
      e.due = time_.time + w.amount;
      waitScaled_.push_back({e.due, e.id, e.seq});
      std::push_heap(waitScaled_.begin(), waitScaled_.end(), std::greater<>());
      break;
    case WaitKind::RealSeconds:
      e.due = time_.unscaledTime + w.amount;
      waitReal_.push_back({e.due, e.id, e.seq});
      std::push_heap(waitReal_.begin(), waitReal_.end(), std::greater<>());
      break;
    case WaitKind::NextFrame: waitFrame_.push_back(f); break;
    case WaitKind::FixedStep: waitFixed_.push_back(f); break;
    case WaitKind::EndOfFrame: waitEnd_.push_back(f); break;
    case WaitKind::Until:
    case WaitKind::While: waitCondition_.push_back(f); break;
    default: break;  // waiting for another routine: woken when it finishes
  }
}

void RoutineScheduler::Finish(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // Taken out of the map before the frame is destroyed: destructors of its locals may call back
  // into the scheduler and must not find this id.
  std::unique_ptr<Entry> e = std::move(it->second);
  routines_.erase(it);
  if (e->handle) e->handle.destroy();
  if (auto o = byOwner_.find(e->owner); o != byOwner_.end()) {
    o->second.erase(id);
    if (o->second.empty()) byOwner_.erase(o);
  }
  // Wake the routines that still wait for this one, in start order.
  std::vector<uint64_t> waiters = std::move(e->waiters);
  std::sort(waiters.begin(), waiters.end());
  for (uint64_t wid : waiters) {
    auto w = routines_.find(wid);
    // The waiters list is not pruned, so a listed routine may be gone by now or waiting for
    // something else.
    if (w != routines_.end() && w->second->kind == WaitKind::Routine && w->second->waitingFor == id) Resume(wid);
  }
}

bool RoutineScheduler::ConditionHolds(uint64_t id) {
  Entry& e = *routines_.at(id);
  if (!e.predicate) return true;
  // The condition may stop any routine, its own too: held as running, this one is freed only afterwards.
  e.running = true;
  const bool value = e.predicate();
  e.running = false;
  if (e.stopped) {
    Finish(id);
    return false;
  }
  return e.kind == WaitKind::Until ? value : !value;
}

void RoutineScheduler::RunDue(std::vector<uint64_t>& due) {
  std::sort(due.begin(), due.end());  // in start order
  for (uint64_t id : due) {
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    const Entry& e = *it->second;
    // With the owner gone, the routine is ended without running its body, which could use the
    // component.
    if (!e.ownerLife || !e.ownerLife->object || e.ownerLife->destroyed) {
      Stop({id});
      continue;
    }
    Resume(id);
  }
}

void RoutineScheduler::ResumeFixedStep() {
  std::vector<Filed> list;
  // Swapped out first, so a routine that waits for another fixed step lands in the emptied list
  // and resumes in the next step, not this one.
  list.swap(waitFixed_);
  std::vector<uint64_t> due;
  for (const Filed& f : list)
    if (Live(f.id, f.seq)) due.push_back(f.id);
  RunDue(due);
}

void RoutineScheduler::ResumeEndOfFrame() {
  std::vector<Filed> list;
  list.swap(waitEnd_);
  std::vector<uint64_t> due;
  for (const Filed& f : list)
    if (Live(f.id, f.seq)) due.push_back(f.id);
  RunDue(due);
}

void RoutineScheduler::ResumeAfterUpdate() {
  std::vector<uint64_t> due;
  std::vector<Filed> keepFrames, keepConditions;
  std::vector<Filed> frames;
  frames.swap(waitFrame_);
  for (const Filed& f : frames) {
    Entry* e = Live(f.id, f.seq);
    if (!e) continue;
    // A routine filed in frame 20 resumes once frameCount is 21; one filed earlier in this same
    // frame is kept.
    if (e->filedFrame < time_.frameCount) due.push_back(f.id);
    else
      keepFrames.push_back(f);
  }
  std::vector<Filed> conditions;
  conditions.swap(waitCondition_);
  for (const Filed& f : conditions) {
    Entry* e = Live(f.id, f.seq);
    if (!e) continue;
    if (e->filedFrame >= time_.frameCount) keepConditions.push_back(f);
    else if (ConditionHolds(f.id))
      due.push_back(f.id);
    else if (Live(f.id, f.seq))
      keepConditions.push_back(f);
  }
  auto popDue = [&](std::vector<Timed>& heap, double now) {
    while (!heap.empty() && heap.front().due <= now + 1e-9) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      Timed t = heap.back();
      heap.pop_back();
      if (Live(t.id, t.seq)) due.push_back(t.id);
    }
  };
  popDue(waitScaled_, time_.time);
  popDue(waitReal_, time_.unscaledTime);
  // Kept filings whose routine a condition stopped are stale now and are dropped on a later pass.
  waitFrame_.insert(waitFrame_.end(), keepFrames.begin(), keepFrames.end());
  // Appended, not assigned: a condition may have started routines that filed themselves here
  // during this pass.
  waitCondition_.insert(waitCondition_.end(), keepConditions.begin(), keepConditions.end());
  RunDue(due);
}

void RoutineScheduler::Stop(RoutineHandle h) {
  auto it = routines_.find(h.id);
  if (it == routines_.end()) return;
  it->second->stopped = true;
  if (!it->second->running) Finish(h.id);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  if (byOwner_.empty()) return;  // every component switched off asks, most often with none running
  auto o = byOwner_.find(&owner);
  if (o == byOwner_.end()) return;
  // Copied, because Stop can erase ids from this set and drop the set itself from byOwner_.
  const std::vector<uint64_t> ids(o->second.begin(), o->second.end());
  for (uint64_t id : ids) Stop({id});
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  auto it = routines_.find(h.id);
  return it != routines_.end() && !it->second->stopped;
}

// ---------------------------------------------------------------------------------------------
// Invokes

void RoutineScheduler::AddInvoke(Component& owner, std::string name, double delay, double repeat,
                                 std::function<void()> fn) {
  // Without a function the name must be a registered method, checked now so that a wrong name
  // fails at the request. With one, the name is just a label for cancelling and asking.
  if (!fn) {
    if (!TypeRegistry::Get().FindMethod(typeid(owner), name)) {
      Log::Error("{}: Invoke of \"{}\": no such method on {}", owner.owner() ? owner.owner()->name() : "?", name,
                 owner.TypeName());
      return;
    }
  }
  if (repeat == 0) repeat = -1;
  auto e = std::make_unique<Invoke>();
  e->owner = &owner;
  e->ownerLife = owner.life();
  e->name = std::move(name);
  e->fn = std::move(fn);
  // At time 4, a delay of 2 and a repeat of 0.5 give calls due at 6, 6.5 and 7; a negative delay
  // counts as 0.
  e->due = time_.time + std::max(0.0, delay);
  e->repeat = repeat;
  e->order = nextInvokeOrder_++;
  ++owner.invokeCount_;
  Schedule(*e);
  invokes_.push_back(std::move(e));
}

void RoutineScheduler::Schedule(Invoke& e) {
  dueInvokes_.push_back({e.due, &e});
  std::push_heap(dueInvokes_.begin(), dueInvokes_.end(), std::greater<>());
}

void RoutineScheduler::DropInvoke(Invoke& e) {
  // Dropping twice must not count twice, or the sweep threshold and the owner's invokeCount_ would
  // go wrong. The count is left alone when the owner no longer exists.
  if (e.cancelled) return;
  e.cancelled = true;
  ++cancelledInvokes_;
  if (e.ownerLife->object) --e.owner->invokeCount_;
}

void RoutineScheduler::RunInvokes() {
  const double now = time_.time + 1e-9;
  // Everything due now, taken before any runs: one added by a call waits for the next frame.
  runNow_.clear();
  while (!dueInvokes_.empty() && dueInvokes_.front().due <= now) {
    std::pop_heap(dueInvokes_.begin(), dueInvokes_.end(), std::greater<>());
    runNow_.push_back(dueInvokes_.back().entry);
    dueInvokes_.pop_back();
  }
  // Request order beats due time within a frame: an invoke due at 2.0 with order 5 runs before one
  // due at 1.9 with order 9.
  std::sort(runNow_.begin(), runNow_.end(), [](const Invoke* a, const Invoke* b) { return a->order < b->order; });
  for (size_t i = 0; i < runNow_.size(); ++i) {
    Invoke* e = runNow_[i];
    if (e->cancelled) continue;  // its heap place is gone; the sweep frees it
    if (!e->ownerLife->object || e->ownerLife->destroyed) {
      DropInvoke(*e);
      continue;
    }
    Component* c = e->owner;
    if (!c->owner() || !c->owner()->activeInHierarchy()) {
      Schedule(*e);  // still due: asked again next frame
      continue;
    }
    if (e->repeat > 0) {
      // Stepped from the old due time, not from now, so late frames cause no drift. Due at 1.0
      // with repeat 0.1 and now at 1.35, it runs once and is due again at 1.1, catching up one
      // call per frame. This comes before the call, so a cancel made inside it holds.
      e->due += e->repeat;
      Schedule(*e);
    } else {
      DropInvoke(*e);
    }
    if (e->fn) {
      auto fn = e->fn;  // the entry may be cancelled from inside
      fn();
    } else {
      c->CallMethod(e->name);
    }
  }
  runNow_.clear();
  // Waits until the loop is over, since runNow_ points into the entries a sweep frees. With 50
  // entries, 25 cancelled ones stay and 26 trigger it.
  if (cancelledInvokes_ > 16 && cancelledInvokes_ * 2 > invokes_.size()) SweepInvokes();
}

void RoutineScheduler::SweepInvokes() {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& e) { return e->cancelled; }),
                 invokes_.end());
  cancelledInvokes_ = 0;
  dueInvokes_.clear();
  for (const auto& e : invokes_) dueInvokes_.push_back({e->due, e.get()});
  std::make_heap(dueInvokes_.begin(), dueInvokes_.end(), std::greater<>());
}

void RoutineScheduler::CancelInvokes(const Component& owner, const std::string* name) {
  if (owner.invokeCount_ == 0) return;  // most components never ask for one
  // Matched through the record: a freed owner's entries never pass for a new component at its address.
  for (auto& e : invokes_)
    if (!e->cancelled && e->ownerLife->object == &owner && (!name || e->name == *name)) DropInvoke(*e);
}

bool RoutineScheduler::IsInvoking(const Component& owner, const std::string& name) const {
  if (owner.invokeCount_ == 0) return false;
  for (const auto& e : invokes_)
    if (!e->cancelled && e->ownerLife->object == &owner && e->name == name) return true;
  return false;
}

}  // namespace engine
