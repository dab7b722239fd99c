#pragma once
// The one step rule of the performance upgrades: level 0..5 moves a value from stock to stock × efficiency.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace veko_upgrade {

inline float Share(int level) { return engine::Mathf::Clamp01(static_cast<float>(level) / 5.0f); }

inline float Stepped(float stock, float efficiency, int level) {
  return stock + Share(level) * (stock * efficiency - stock);
}

// The speed item lowers the final drive: at most to 0.6 × stock, reached with an efficiency of 2.
inline float SteppedRatio(float stock, float efficiency, int level) {
  const float target = stock + (stock * 0.6f - stock) * engine::Mathf::Clamp01(efficiency - 1.0f);
  return stock + Share(level) * (target - stock);
}

// The car part an upgrade item changes; without it the item says so and switches itself off.
template <class Part>
Part* PartOrOff(engine::Component& item, Part* part, const char* missing) {
  if (!part) {
    engine::Log::ErrorText(missing);
    item.SetEnabled(false);
  }
  return part;
}

}  // namespace veko_upgrade
