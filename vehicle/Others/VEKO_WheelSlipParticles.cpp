#include "vehicle/Others/VEKO_WheelSlipParticles.h"

CD_REGISTER(VEKO_WheelSlipParticles)
