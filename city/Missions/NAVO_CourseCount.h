#pragma once
// The course counting the checkpoint and cone runs share: progress and the next target from done flags.
#include <algorithm>
#include <vector>

#include "city/Base/ANAVO_Mission.h"
#include "engine/core/Transform.h"

namespace navo_course {

struct Count {
  int remaining = 0;
  int total = 0;
  bool complete() const { return remaining == 0 && total > 0; }
};

// Writes the mission's progress and target; `done` tells whether an item is passed or hit.
template <class Item, class Done>
Count Recount(ANAVO_Mission& mission, const std::vector<engine::Ref<Item>>& items, Done done) {
  Count c;
  c.total = static_cast<int>(items.size());
  for (const auto& i : items)
    if (i && !done(*i)) ++c.remaining;
  if (c.remaining > 0 && c.total > 0) {
    float left = std::clamp(static_cast<float>(c.remaining) / static_cast<float>(c.total), 0.0f, 1.0f);
    mission.missionProgress = 100 - left * 100;
    const Item* next = items[static_cast<size_t>(c.total - c.remaining)].get();
    mission.missionTargetPosition = next ? next->transform().position() : engine::Vector3::zero();
  } else {
    mission.missionProgress = -1;
    mission.missionTargetPosition = engine::Vector3::zero();
  }
  return c;
}

inline void Clear(ANAVO_Mission& mission) {
  mission.missionProgress = -1;
  mission.missionProgressMax = 100;
  mission.missionTargetPosition = engine::Vector3::zero();
}

}  // namespace navo_course
