/*
 * Hands out the settings record, supplies the default steering curve and picks the active
 * behaviour preset, reporting a bad preset index without flooding the log.
 */
#include "vehicle/Settings/VEKO_Settings.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_Settings)

engine::AnimationCurve VEKO_Settings::BehaviorType::DefaultSteeringCurve() {
  return engine::AnimationCurve({{0, 40, 0, 0}, {50, 20, 0, 0}, {100, 11, 0, 0}, {150, 6, 0, 0}, {200, 5, 0, 0}});
}

VEKO_Settings* VEKO_Settings::Instance() {
  static std::shared_ptr<VEKO_Settings> cache;
  return veko_detail::LoadRecord(cache);
}

VEKO_Settings::BehaviorType* VEKO_Settings::SelectedBehaviorType() {
  if (!overrideBehavior) return nullptr;
  // The size is cast to int so that a negative index is compared as signed. With 3 presets, index
  // 3 fails the test: the first call warns and stores 3, and later calls with 3 return null
  // silently.
  if (behaviorSelectedIndex < 0 || behaviorSelectedIndex >= static_cast<int>(behaviorTypes.size())) {
    if (warnedIndex_ == behaviorSelectedIndex) return nullptr;
    warnedIndex_ = behaviorSelectedIndex;
    engine::Log::Warning("VEKO_Settings: selected behavior index {} is outside the {} presets; no preset applied.",
                         behaviorSelectedIndex, behaviorTypes.size());
    return nullptr;
  }
  return &behaviorTypes[static_cast<size_t>(behaviorSelectedIndex)];
}
