#include "vehicle/Others/VEKO_TrailerAttacher.h"

#include "vehicle/Others/VEKO_TruckTrailer.h"

CD_REGISTER(VEKO_TrailerAttacher)
