/*
 * Shows the first-run popup until it is closed, and timed tips through routines that show, wait
 * and hide. The key-value store remembers what has been seen, while the two running flags cover
 * the seconds before a button tip's key is written. Update starts those tips by watching the
 * player's felony and damage.
 */
#include "city/UI/TutorialPanel.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(TutorialPanel)

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}

void StoreFlag(const char* key) {
  Store().SetInt(key, 1);
  Store().Save();
}

}  // namespace

bool TutorialPanel::GuideFinished() { return Store().HasKey(kGuideKey); }

void TutorialPanel::Start() { Show(TutorialsPanel, !GuideFinished()); }

void TutorialPanel::HideTutorialsPanel() {
  Show(TutorialsPanel, false);
  StoreFlag(kGuideKey);
  NAVO_Analytics::LogToBoth("Game_CloseGuidePopup");
}

void TutorialPanel::EndGuid() { StartRoutine(ShowTaskGuidTips()); }

// The guide key is written only after the 5 seconds, so a routine cut off earlier leaves the
// tutorial unfinished. The repair and clear buttons stay on when the tips go, and four more
// buttons join them.
engine::Routine TutorialPanel::ShowTaskGuidTips() {
  for (auto* o : {&TaskGuidTips, &GuidArrowObj, &Btn_Repair, &Btn_Clear}) Show(*o, true);
  co_await engine::WaitForSeconds(kTaskTipSeconds);
  Show(TaskGuidTips, false);
  Show(GuidArrowObj, false);
  for (auto* o : {&NosBtnObj, &AddCoinBtnObj, &HomeBtnObj, &PauseBtnObj}) Show(*o, true);
  StoreFlag(kGuideKey);
  NAVO_Analytics::LogToBoth("Game_PassingNoviceLevels_7");
}

void TutorialPanel::ShowFreeBtnTips() {
  // Guards calls from elsewhere; Update tests the flag itself.
  if (felonyTipRunning_) return;
  felonyTipRunning_ = true;
  StartRoutine(ShowFreeBtnTipsGuidTips());
}

void TutorialPanel::ShowRepairTips() {
  if (damageTipRunning_) return;
  damageTipRunning_ = true;
  StartRoutine(ShowRepairGuidTips());
}

engine::Routine TutorialPanel::ShowFreeBtnTipsGuidTips() {
  Show(FreeBtnTips, true);
  co_await engine::WaitForSeconds(kButtonTipSeconds);
  Show(FreeBtnTips, false);
  // Stored at the end, so a tip cut off during its 3 seconds can come again.
  StoreFlag(kFelonyTipKey);
  felonyTipRunning_ = false;
}

engine::Routine TutorialPanel::ShowRepairGuidTips() {
  Show(RepairBtnTips, true);
  co_await engine::WaitForSeconds(kButtonTipSeconds);
  Show(RepairBtnTips, false);
  StoreFlag(kDamageTipKey);
  damageTipRunning_ = false;
}

void TutorialPanel::Update() {
  // The felony and repair tips come once each, the first time the player has a felony or damage.
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  NAVO_Player* p = gm ? gm->player.get() : nullptr;
  if (!p) return;
  // The key is looked up last, so the store is not asked while there is no felony or the tip is
  // already up.
  if (p->felony > 0 && !felonyTipRunning_ && !Store().HasKey(kFelonyTipKey)) ShowFreeBtnTips();
  if (p->damage > 0 && !damageTipRunning_ && !Store().HasKey(kDamageTipKey)) ShowRepairTips();
}
