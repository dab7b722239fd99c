/*
 * Registers the spawn marker with the engine; it adds no logic.
 */
#include "city/Base/NAVO_SpawnPoint.h"

CD_REGISTER(NAVO_SpawnPoint)
