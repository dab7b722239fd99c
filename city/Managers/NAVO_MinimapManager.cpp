#include "city/Managers/NAVO_MinimapManager.h"

#include "city/Cameras/NAVO_Minimap_Camera.h"

CD_REGISTER(NAVO_MinimapManager)
