#include "game/Scripts/LimitedTimeFreeCarPanel.h"

#include "city/Base/NAVO.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "city/UI/NAVO_UI_Manager.h"

CD_REGISTER(LimitedTimeFreeCarPanel)

void LimitedTimeFreeCarPanel::OnClickClose() { sceneObject().SetActive(false); }

void LimitedTimeFreeCarPanel::OnClickAddCoin() {
  NAVO_Adverts::PlayRewardAds(
      [] {
        NAVO::ChangeMoney(kAddMoney);
        // The panel sits in the menu, so the menu's interstitial wait restarts (the HUD's where there is one).
        if (NAVO_UI_MainMenuManager* menu = NAVO_UI_MainMenuManager::Instance()) menu->ResetAdInterval();
        else if (NAVO_UI_Manager* hud = NAVO_UI_Manager::Instance())
          hud->ResetAdInterval();
      },
      "12");
}
