#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_CarController)
