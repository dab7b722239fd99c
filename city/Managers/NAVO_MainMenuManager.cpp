#include "city/Managers/NAVO_MainMenuManager.h"

CD_REGISTER(NAVO_MainMenuManager)
