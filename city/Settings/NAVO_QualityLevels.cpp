/*
 * Loads the table of graphics levels and hands it to the engine, converted to the engine's own
 * level type.
 */
#include "city/Settings/NAVO_QualityLevels.h"

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(NAVO_QualityLevels)

NAVO_QualityLevels* NAVO_QualityLevels::Instance() {
  static std::shared_ptr<NAVO_QualityLevels> cache;
  return veko_detail::LoadRecord(cache);
}

void NAVO_QualityLevels::Apply() {
  NAVO_QualityLevels* q = Instance();
  if (!q) return;
  // The names, in order, decide whether the table is in place. A repeated call therefore stops
  // here and leaves a level selected in the meantime alone.
  std::vector<std::string> names;
  for (const Level& l : q->levels) names.push_back(l.name);
  if (names == engine::QualitySettings::names()) return;  // in place already
  if (q->levels.empty()) {
    engine::Log::Warning("NAVO_QualityLevels has no levels; the engine's quality levels stay.");
    return;
  }
  std::vector<engine::QualitySettings::Level> table;
  for (const Level& l : q->levels)
    table.push_back({l.name, l.pixelLightCount, l.shadowDistance, l.antiAliasing, l.lodBias, l.softParticles});
  engine::QualitySettings::SetLevels(std::move(table));
  // With three levels a default of 2 is selected; 3 or -1 is passed over.
  if (q->defaultLevel >= 0 && q->defaultLevel < static_cast<int>(q->levels.size()))
    engine::QualitySettings::SetQualityLevel(q->defaultLevel);
}
