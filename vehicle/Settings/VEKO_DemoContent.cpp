/*
 * Registers the demo content type and hands out its record through one static cache.
 */
#include "vehicle/Settings/VEKO_DemoContent.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_DemoContent)

VEKO_DemoContent* VEKO_DemoContent::Instance() {
  static std::shared_ptr<VEKO_DemoContent> cache;
  return veko_detail::LoadRecord(cache);
}
