#include "traffic/Manager/ZELM_SceneManager.h"

#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_SceneManager)
