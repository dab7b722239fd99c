/*
 * Registers the lamp housing component, which needs no further code here.
 */
#include "vehicle/Others/VEKO_LightBox.h"

CD_REGISTER(VEKO_LightBox)
