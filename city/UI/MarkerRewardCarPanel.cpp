/*
 * Offers the player one car that is not owned yet in return for a rewarded advert, and holds the
 * game still meanwhile. Enabling the panel draws the car and takes a hold on the clock; closing it
 * or earning the reward hides the panel and then resumes full speed. Disabling and destroying both
 * let the hold go, and the second call finds nothing to release.
 */
#include "city/UI/MarkerRewardCarPanel.h"

#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_UI_RewardCar.h"
#include "city/UI/NAVO_TimeScale.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(MarkerRewardCarPanel)

void MarkerRewardCarPanel::OnEnable() {
  unownedVehicles = NAVO_UI_RewardCar::UnownedVehicles();
  rewardVehicleIndex = NAVO_UI_RewardCar::Draw(unownedVehicles);
  if (rewardVehicleIndex < 0) {
    // Every car is owned: there is nothing to offer, so the panel goes and the game keeps running.
    engine::Log::InfoText("MarkerRewardCarPanel: every car is owned; no car is offered.");
    sceneObject().SetActive(false);
    return;
  }
  NAVO_UI_RewardCar::ShowPicture(CarImage.get(), rewardVehicleIndex);
  NAVO_TimeScale::Hold(this, 0);
}

void MarkerRewardCarPanel::OnDisable() { NAVO_TimeScale::Release(this); }
void MarkerRewardCarPanel::OnDestroy() { NAVO_TimeScale::Release(this); }

void MarkerRewardCarPanel::OnClickClose() {
  sceneObject().SetActive(false);
  // Hiding the panel lets OnDisable bring back the scale seen before the hold; Resume comes after
  // it so that full speed wins even if that scale was slow.
  NAVO_TimeScale::Resume(this);
  NAVO_Adverts::PlayInterstitialAds();
}

void MarkerRewardCarPanel::OnClickGetCar() {
  engine::Ref<MarkerRewardCarPanel> self(this);
  NAVO_Adverts::PlayRewardAds(
      [self] {
        MarkerRewardCarPanel* p = self.get();
        // The advert can outlast the panel, so the Ref is checked when the reward arrives.
        if (!p || p->rewardVehicleIndex < 0) return;
        NAVO_UI_RewardCar::Give(p->rewardVehicleIndex);
        p->sceneObject().SetActive(false);
        NAVO_TimeScale::Resume(p);
        NAVO_UI_RewardCar::Finish();
      },
      NAVO_UI_RewardCar::kGetCarPlacement);
}
