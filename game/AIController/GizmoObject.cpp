/*
 * Registers a component that only holds a colour and a size and receives no updates.
 */
#include "game/AIController/GizmoObject.h"

CD_REGISTER(GizmoObject)
