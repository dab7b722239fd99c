#include "city/UI/NAVO_UI_PurchaseUpgrade.h"

CD_REGISTER(NAVO_UI_PurchaseUpgrade)
