#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace engine;

namespace {

// A component whose Update starts a routine on demand, so it is filed inside a running frame.
class Starter : public Component {
 public:
  CD_COMPONENT(Starter, Component)
  std::function<Routine()> startInUpdate;
  RoutineHandle started;
  std::vector<std::string> events;
  void Update() override {
    if (startInUpdate) started = StartRoutine(std::exchange(startInUpdate, nullptr)());
  }
  Routine Ticking(std::string label) {
    for (;;) {
      co_await NextFrame();
      events.push_back(label);
    }
  }
  Routine WaitingOn(std::function<bool()> condition, std::string label) {
    co_await WaitUntil(std::move(condition));
    events.push_back(label);
  }
  Routine Sleeping(double seconds, std::string label) {
    co_await WaitForSeconds(seconds);
    events.push_back(label);
  }
  Routine WaitingFor(RoutineHandle h, std::string label) {
    co_await WaitForRoutine(h);
    events.push_back(label);
  }
};

class RoutineScheduler : public testing_support::WorldTest {};

TEST_F(RoutineScheduler, ConditionMayStopAnyRoutineWhileItIsAsked) {
  // The condition of a routine filed last frame stops another routine (or its own) in the middle of the
  // condition pass; the stopped one never resumes and nothing is left behind.
  struct Case {
    const char* name;
    bool stopsItself;
    std::function<Routine(Starter&)> victim;  // started from Update, in the frame of the stop
  };
  const std::vector<Case> cases = {
      {"a routine filed this frame for the next", false, [](Starter& s) { return s.Ticking("victim"); }},
      {"a routine filed this frame on a condition", false,
       [](Starter& s) { return s.WaitingOn([] { return true; }, "victim"); }},
      {"a routine filed this frame on seconds", false, [](Starter& s) { return s.Sleeping(0, "victim"); }},
      {"its own routine", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = world.CreateObject(c.name);
    Starter& s = o.AddComponent<Starter>();
    RoutineHandle self;
    int asked = 0;
    auto condition = [&] {
      ++asked;
      if (c.stopsItself) s.StopRoutine(self);
      else if (s.started)
        s.StopRoutine(s.started);
      return false;
    };
    self = s.StartRoutine(s.WaitingOn(condition, "waiter"));
    if (c.victim) s.startInUpdate = [&] { return c.victim(s); };
    Frames(3);
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(s.events.empty()) << s.events.front();
    if (c.stopsItself) EXPECT_FALSE(world.IsRoutineRunning(self));
    else
      EXPECT_TRUE(world.IsRoutineRunning(self));
    EXPECT_FALSE(world.IsRoutineRunning(s.started));
    s.StopAllRoutines();
    EXPECT_EQ(world.RoutineCount(), 0u);
  }
}

TEST_F(RoutineScheduler, FinishingWakesItsWaitersInStartOrderButNotStoppedOnes) {
  Starter& s = world.CreateObject("s").AddComponent<Starter>();
  RoutineHandle target = s.StartRoutine(s.Sleeping(0.1, "target"));
  s.StartRoutine(s.WaitingFor(target, "first"));
  RoutineHandle stopped = s.StartRoutine(s.WaitingFor(target, "stopped"));
  s.StartRoutine(s.WaitingFor(target, "third"));
  // Unrelated routines waiting for others must not be woken by this one finishing.
  RoutineHandle other = s.StartRoutine(s.Ticking("other"));
  s.StartRoutine(s.WaitingFor(other, "other's waiter"));
  s.StopRoutine(stopped);
  Frames(10);
  std::vector<std::string> woken;
  for (const auto& e : s.events)
    if (e != "other") woken.push_back(e);
  EXPECT_EQ(woken, (std::vector<std::string>{"target", "first", "third"}));
  s.StopRoutine(other);
  EXPECT_EQ(s.events.back(), "other's waiter") << "stopping counts as finishing";
  EXPECT_EQ(world.RoutineCount(), 0u);
}

}  // namespace
