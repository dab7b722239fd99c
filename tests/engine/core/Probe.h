/*
 * Each probe writes lines such as "x.OnDestroy", its label and the callback, to one shared
 * journal, which tests read back to check order. Holder instead carries one field of each kind
 * that records can fill.
 */
#pragma once
// Components that record the callbacks they receive, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"

namespace core_test {

// An inline function has a single static list across all files that include it. Nothing empties it
// on its own, so tests clear it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public engine::Component {
 public:
  CD_COMPONENT(Probe, engine::Component)
  std::string label = "p";
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  float lastFixedDelta = 0;
  CD_FIELDS(label)

  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void Update() override {
    // Only the first Update is written; later ones just raise the counter, so running many frames
    // does not flood the journal.
    if (updates++ == 0) Journal().push_back(label + ".Update");
  }
  void FixedUpdate() override {
    fixedUpdates++;
    // Read inside the callback, so it holds the step that fixed updates see.
    lastFixedDelta = engine::Time::deltaTime();
  }
  void LateUpdate() override { lateUpdates++; }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
  void Poke() { Journal().push_back(label + ".Poke"); }
  void Say(std::string s) { Journal().push_back(label + ".Say:" + s); }
  // The cast drops the fraction, so 7.0f gives "Add:7".
  void Add(float x) { Journal().push_back(label + ".Add:" + std::to_string(static_cast<int>(x))); }
  // Scene listeners can call only what is listed here, by name.
  CD_METHODS(Poke, Say, Add)
};

class DerivedProbe : public Probe {
 public:
  // Adds nothing of its own; it exists so lookups by base type have a derived type to find.
  CD_COMPONENT(DerivedProbe, Probe)
};

// Holds references of every kind, for reading and copying tests.
class Holder : public engine::Component {
 public:
  CD_COMPONENT(Holder, engine::Component)
  struct Group {
    int count = 0;
    std::vector<float> values;
    // Lets the struct be read and written as a nested record inside its component.
    CD_PLAIN_FIELDS(count, values)
  };
  enum class Mode { Off, Slow, Fast };
  float speed = 1;
  int gears = 5;
  bool flag = false;
  std::string title;
  Mode mode = Mode::Off;
  engine::Vector3 offset;
  engine::Quaternion turn;
  engine::Color tint;
  engine::AnimationCurve curve;
  Group group;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> probe;
  engine::SceneEvent<float> changed;
  engine::LayerMask mask;
  int runtimeOnly = 0;  // not a designer field: copies start at the default
  CD_FIELDS(speed, gears, flag, title, mode, offset, turn, tint, curve, group, target, probe, changed, mask)
};

}  // namespace core_test

// Names pair with the enumerators by position, so a new mode needs its name in the same place.
CD_ENUM_NAMES(core_test::Holder::Mode, "Off", "Slow", "Fast")
