/*
 * Keeps one process-wide table of quality levels together with the index of the level in force.
 * The setters keep that table non-empty and the index inside it, which is what lets current()
 * index without a check. SetQualityLevel is the one call here that raises the changed event;
 * replacing the table or resetting it does not.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<QualitySettings::Level> DefaultLevels() {
  // Values follow the field order of Level: "High" means 2 pixel lights, 40 m of shadows, 2
  // samples, LOD bias 1.0 and soft particles on.
  return {
      {"Very Low", 0, 15, 0, 0.3f, false}, {"Low", 0, 20, 0, 0.4f, false},      {"Medium", 1, 20, 0, 0.7f, false},
      {"High", 2, 40, 2, 1.0f, true},      {"Very High", 3, 70, 4, 1.5f, true}, {"Ultra", 4, 150, 4, 2.0f, true},
  };
}
struct State {
  std::vector<QualitySettings::Level> levels = DefaultLevels();
  int current = 3;
  bool expensive = true;
  Event<int> changed;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

const std::vector<QualitySettings::Level>& QualitySettings::levels() { return S().levels; }

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const auto& l : S().levels) out.push_back(l.name);
  return out;
}

void QualitySettings::SetLevels(std::vector<Level> levels) {
  if (levels.empty()) {
    Log::Warning("An empty quality level table was refused");
    return;
  }
  S().levels = std::move(levels);
  // A shorter table pulls the index back to its last entry: level 3 with a new table of two
  // becomes level 1.
  if (S().current >= static_cast<int>(S().levels.size())) S().current = static_cast<int>(S().levels.size()) - 1;
}

int QualitySettings::GetQualityLevel() { return S().current; }
const QualitySettings::Level& QualitySettings::current() { return S().levels[static_cast<size_t>(S().current)]; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  if (level < 0 || level >= static_cast<int>(S().levels.size())) {
    Log::Warning("Quality level {} does not exist (0..{}); it stays {}", level, static_cast<int>(S().levels.size()) - 1,
                 S().current);
    return;
  }
  // Level and flag are stored before the event, so a handler already reads the new values. Setting
  // the level already in force raises it too.
  S().current = level;
  S().expensive = applyExpensiveChanges;
  S().changed.Raise(level);
}

bool QualitySettings::lastChangeWasExpensive() { return S().expensive; }
Event<int>& QualitySettings::changed() { return S().changed; }

void QualitySettings::ResetToDefaults() {
  S().levels = DefaultLevels();
  S().current = 3;
  S().expensive = true;
}

}  // namespace engine
