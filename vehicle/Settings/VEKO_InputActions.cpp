/*
 * Registers the input-action record type and hands out its record through one static cache.
 */
#include "vehicle/Settings/VEKO_InputActions.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_InputActions)

VEKO_InputActions* VEKO_InputActions::Instance() {
  static std::shared_ptr<VEKO_InputActions> cache;
  return veko_detail::LoadRecord(cache);
}
