#include "city/Managers/NAVO_SoundtrackManager.h"

CD_REGISTER(NAVO_SoundtrackManager)
