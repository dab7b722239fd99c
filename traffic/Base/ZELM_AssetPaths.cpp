/*
 * Registers the record type; Instance keeps its shared_ptr in a function-local static.
 */
#include "traffic/Base/ZELM_AssetPaths.h"

#include "traffic/Base/ZELM_Record.h"

CD_REGISTER(ZELM_AssetPaths)

ZELM_AssetPaths* ZELM_AssetPaths::Instance() {
  static std::shared_ptr<ZELM_AssetPaths> cache;
  return zelm_detail::LoadRecord(cache);
}
