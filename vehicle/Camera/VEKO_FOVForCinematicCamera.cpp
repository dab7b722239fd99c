/*
 * Registers the component; its per-frame copying is inline in the header.
 */
#include "vehicle/Camera/VEKO_FOVForCinematicCamera.h"

CD_REGISTER(VEKO_FOVForCinematicCamera)
