/*
 * Registers the component, with AINode's full definition included for its references.
 */
#include "game/AIController/AIControl.h"

#include "game/AIController/AINode.h"

CD_REGISTER(AIControl)
