/*
 * Registers the add-on component, whose class adds no behaviour of its own.
 */
#include "vehicle/Camera/VEKO_Exterior_Cameras.h"

CD_REGISTER(VEKO_Exterior_Cameras)
