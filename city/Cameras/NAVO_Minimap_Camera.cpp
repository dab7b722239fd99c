#include "city/Cameras/NAVO_Minimap_Camera.h"

CD_REGISTER(NAVO_Minimap_Camera)
