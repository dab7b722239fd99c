#include "city/UI/NAVO_UI_MainMenuManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

CD_REGISTER(NAVO_UI_MainMenuManager)
