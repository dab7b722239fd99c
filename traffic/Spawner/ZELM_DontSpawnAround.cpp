/*
 * Registers the zone component; its behaviour is inline in the header.
 */
#include "traffic/Spawner/ZELM_DontSpawnAround.h"

CD_REGISTER(ZELM_DontSpawnAround)
