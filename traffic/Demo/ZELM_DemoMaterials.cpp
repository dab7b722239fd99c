/*
 * Holds the demo materials record in one static cache that LoadRecord fills.
 */
#include "traffic/Demo/ZELM_DemoMaterials.h"

#include "traffic/Base/ZELM_Record.h"

CD_REGISTER(ZELM_DemoMaterials)

ZELM_DemoMaterials* ZELM_DemoMaterials::Instance() {
  static std::shared_ptr<ZELM_DemoMaterials> cache;
  return zelm_detail::LoadRecord(cache);
}
