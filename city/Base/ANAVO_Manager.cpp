/*
 * Registers the manager base with the engine; it has no logic.
 */
#include "city/Base/ANAVO_Manager.h"

CD_REGISTER(ANAVO_Manager)
