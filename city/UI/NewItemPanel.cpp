#include "city/UI/NewItemPanel.h"

CD_REGISTER(NewItemPanel)
