/*
 * Loads the settings record through the shared loader and keeps it for later calls.
 */
#include "city/Settings/NAVO_Settings.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(NAVO_Settings)

NAVO_Settings* NAVO_Settings::Instance() {
  static std::shared_ptr<NAVO_Settings> cache;
  return veko_detail::LoadRecord(cache);
}
