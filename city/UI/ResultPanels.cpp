/*
 * Pays out or charges when a mission or an accident ends, and drives the pause menu. OnEnable
 * brings a panel's buttons in line with the current state; a click then moves money through
 * NAVO::ChangeMoney, plays an advert or hands on to the gameplay and UI managers. Rewarded adverts
 * finish later, so their callbacks hold an engine::Ref to the panel and test it before use.
 */
#include "city/UI/ResultPanels.h"

#include <algorithm>
#include <climits>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(WinPanel)
CD_REGISTER(FailPanel)
CD_REGISTER(BustedPanel)
CD_REGISTER(WreckedPanel)
CD_REGISTER(PausedPanel)

namespace {

// Three times the reward, saturated so a large reward cannot overflow.
int Tripled(int reward) {
  // The product is formed in 64 bits, where three times an int always fits: 500 gives 1500, while
  // 800,000,000 gives 2,400,000,000 and is cut to INT_MAX.
  const long long v = static_cast<long long>(reward) * 3;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool GuideDone() { return engine::KeyValueStore::Shared().HasKey("Guide"); }

// Without a UI manager the call is dropped, so callers need no null test of their own.
void Hud(void (NAVO_UI_Manager::*op)()) {
  if (NAVO_UI_Manager* hud = NAVO_UI_Manager::Instance()) (hud->*op)();
}

void SetButton(const engine::Ref<engine::SceneObject>& o, bool interactable) {
  if (engine::SceneObject* s = o.get())
    if (engine::Button* b = s->GetComponent<engine::Button>()) b->SetInteractable(interactable);
}

void EnableButton(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* x = b.get()) x->SetEnabled(on);
}

// An index past the end keeps the old picture, so a short sprite list is not read out of range.
void SetSprite(const engine::Ref<engine::Image>& i, const PausedPanel::Sprites& sprites, size_t index) {
  if (engine::Image* x = i.get())
    if (index < sprites.size()) x->sprite = sprites[index];
}

}  // namespace

void NAVO_ShowGuideButtons(const engine::Ref<engine::SceneObject>& noGuide, const engine::Ref<engine::SceneObject>& guide) {
  const bool done = GuideDone();
  if (engine::SceneObject* o = noGuide.get()) o->SetActive(done);
  if (engine::SceneObject* o = guide.get()) o->SetActive(!done);
}

// ---- win ----

void WinPanel::OnEnable() { NAVO_ShowGuideButtons(NoGuidBtn, GuidBtn); }

// Must run before a button is clicked, since the buttons pay what is kept in reward, which starts
// at 0. A Total of 500 shows 500 and 1500.
void WinPanel::SetData(int Total) {
  if (engine::Text* t = TotalText.get()) t->text = std::to_string(Total);
  if (engine::Text* t = TotalText1.get()) t->text = std::to_string(static_cast<long long>(Total) * 3);
  reward = Total;
}

// Three outcomes: three times the reward once the advert is watched, the plain reward if it is
// closed early, or the plain reward at once if none could be shown. This relies on PlayRewardAds
// running no callback when it returns false.
void WinPanel::OnClickTripleCoin() {
  sceneObject().SetActive(false);
  // With no advert to watch, or one closed early, the player still gets the reward that was won.
  const int won = reward;
  const bool shown = NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<WinPanel>(this)] {
        WinPanel* p = self.get();
        if (!p) return;
        // True only while ChangeMoney runs, so code reached from it can tell a tripled payment
        // from a plain one.
        p->tripled = true;
        NAVO::ChangeMoney(Tripled(p->reward));
        p->tripled = false;
        Hud(&NAVO_UI_Manager::ResetAdInterval);
      },
      "2",
      [won] {
        engine::Log::InfoText("WinPanel: the advert was not watched; the plain reward is paid.");
        // The amount was copied at the click, so this payment does not need the panel to be alive.
        NAVO::ChangeMoney(won);
      });
  if (!shown) {
    engine::Log::InfoText("WinPanel: no rewarded advert ready; the plain reward is paid.");
    NAVO::ChangeMoney(reward);
  }
}

void WinPanel::OnClickAgainGame() {
  sceneObject().SetActive(false);
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->RestartMarker();
  NAVO::ChangeMoney(reward);
  NAVO_Adverts::PlayInterstitialAds();
}

void WinPanel::OnClickClose() {
  sceneObject().SetActive(false);
  NAVO::ChangeMoney(reward);
  NAVO_Adverts::MaybePlayInterstitial();
  world().LoadScene(NAVO::kMainMenuBuildIndex);
}

// ---- fail ----

void FailPanel::OnEnable() {
  reward = kConsolation;
  if (engine::Text* t = TotalText.get()) t->text = std::to_string(kConsolation);
  NAVO_ShowGuideButtons(NoGuidBtn, GuidBtn);
}

// Unlike the win panel, this one stays open until the advert has been watched. If none is ready or
// it is closed early, nothing is paid here and the other buttons can still be used.
void FailPanel::OnClickTripleCoin() {
  NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<FailPanel>(this)] {
        FailPanel* p = self.get();
        if (!p) return;
        p->sceneObject().SetActive(false);
        p->tripled = true;
        NAVO::ChangeMoney(Tripled(p->reward));
        p->tripled = false;
        Hud(&NAVO_UI_Manager::ResetAdInterval);
      },
      "2");
}

void FailPanel::RestartGame() {
  sceneObject().SetActive(false);
  NAVO::ChangeMoney(reward);
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->RestartMarker();
  NAVO_Adverts::MaybePlayInterstitial();
  NAVO_Analytics::LogToBoth("Game_Mission_Retry");
}

void FailPanel::MainMenu() {
  NAVO::ChangeMoney(reward);
  world().LoadScene(NAVO::kMainMenuBuildIndex);
  NAVO_Adverts::PlayInterstitialAds();
  // Leaving from here also ends the first-run guide, because GuideDone asks only whether this key
  // exists.
  engine::KeyValueStore::Shared().SetInt("Guide", 1);
}

void FailPanel::OnClickClose() {
  sceneObject().SetActive(false);
  if (!GuideDone()) Hud(&NAVO_UI_Manager::EndGuid);
  NAVO_Adverts::PlayInterstitialAds();
}

// ---- busted ----

float BustedPanel::Fine() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  // Without a manager or a player the fine is 0, so the pay button is usable with any balance of 0
  // or more.
  NAVO_Player* p = gm ? gm->player.get() : nullptr;
  return p ? p->felony * NAVO_Player::kFinePerFelony : 0;
}

void BustedPanel::OnEnable() { SetButton(BtnCoinFree, Fine() <= static_cast<float>(NAVO::GetMoney())); }

void BustedPanel::OnClickCoinFree() {
  // Asked again at the click because money or felony may have changed since OnEnable. A player who
  // cannot pay is sent to the advert instead.
  if (Fine() <= static_cast<float>(NAVO::GetMoney())) {
    Hud(&NAVO_UI_Manager::PayFine);
    sceneObject().SetActive(false);
    return;
  }
  RequestRelease();
}

void BustedPanel::OnClickAdFree() { RequestRelease(); }

// The player is looked up when the advert ends, not at the click, and is released even if the
// panel has gone by then.
void BustedPanel::RequestRelease() {
  NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<BustedPanel>(this)] {
        NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
        if (NAVO_Player* p = gm ? gm->player.get() : nullptr) p->ReleaseFromBusted();
        if (BustedPanel* panel = self.get()) panel->sceneObject().SetActive(false);
        Hud(&NAVO_UI_Manager::ResetAdInterval);
      },
      "8");
}

// ---- wrecked ----

void WreckedPanel::OnEnable() { SetButton(BtnCoinRepair, NAVO::GetMoney() >= kRepairPrice); }

void WreckedPanel::OnClickCoinRepair() {
  // A balance of exactly 2000 is enough and leaves 0; with 1999 the click does nothing and the
  // panel stays.
  if (NAVO::GetMoney() >= kRepairPrice) {
    NAVO::ChangeMoney(-kRepairPrice);
    Hud(&NAVO_UI_Manager::NewRevive);
    sceneObject().SetActive(false);
    FirstRepair();
  }
}

void WreckedPanel::OnClickAdRepair() {
  NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<WreckedPanel>(this)] {
        Hud(&NAVO_UI_Manager::NewRevive);
        if (WreckedPanel* panel = self.get()) panel->sceneObject().SetActive(false);
        Hud(&NAVO_UI_Manager::ResetAdInterval);
        FirstRepair();
      },
      "6");
}

// Counted only for a repair that happened, not for a click that bought nothing.
void WreckedPanel::FirstRepair() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The key is saved before the event is logged, so later repairs, in later sessions too, return
  // at this test.
  if (store.HasKey("Game_First_RepairVehicle")) return;
  store.SetInt("Game_First_RepairVehicle", 1);
  store.Save();
  NAVO_Analytics::LogToBoth("Game_First_RepairVehicle");
}

// ---- pause ----

void PausedPanel::OnEnable() {
  updateQualityUI();
  updateControlUI();
}

// Level 0 is the lowest step and 3 the highest, and the arrow that would leave that range is
// switched off. Sprites run the other way: level 0 takes index 2, levels 1 and 2 share index 1,
// level 3 takes index 0. Other levels leave picture and arrows as they were.
void PausedPanel::updateQualityUI() {
  const int q = engine::QualitySettings::GetQualityLevel();
  if (engine::Text* t = Qualitytext.get())
    if (q >= 0 && static_cast<size_t>(q) < QualityStrings.size()) t->text = QualityStrings[static_cast<size_t>(q)];
  if (q == 0) {
    SetSprite(QualityBg, QualitySprites, 2);
    EnableButton(QualityLeftBtn, false);
    EnableButton(QualityRightBtn, true);
  } else if (q == 1 || q == 2) {
    SetSprite(QualityBg, QualitySprites, 1);
    EnableButton(QualityLeftBtn, true);
    EnableButton(QualityRightBtn, true);
  } else if (q == 3) {
    SetSprite(QualityBg, QualitySprites, 0);
    EnableButton(QualityLeftBtn, true);
    EnableButton(QualityRightBtn, false);
  }
}

void PausedPanel::OnClickQualityLeft() {
  const int q = engine::QualitySettings::GetQualityLevel();
  if (q > 0) engine::QualitySettings::SetQualityLevel(q - 1);
  updateQualityUI();
}

void PausedPanel::OnClickQualityRight() {
  const int q = engine::QualitySettings::GetQualityLevel();
  // Raises at most from 2 to 3, the top level that updateQualityUI handles.
  if (q <= 2) engine::QualitySettings::SetQualityLevel(q + 1);
  updateQualityUI();
}

void PausedPanel::updateControlUI() {
  // A missing key reads as 0. Values other than 0 and 2 are shown as the middle choice with both
  // arrows on.
  const int c = engine::KeyValueStore::Shared().GetInt("ControlUI", 0);
  if (c == 2) {
    SetSprite(ControlBg, ControlSprites, 2);
    EnableButton(ControlLeftBtn, true);
    EnableButton(ControlRightBtn, false);
  } else {
    SetSprite(ControlBg, ControlSprites, c == 0 ? 0 : 1);
    EnableButton(ControlLeftBtn, c != 0);
    EnableButton(ControlRightBtn, true);
  }
}

void PausedPanel::OnClickContinue() { Hud(&NAVO_UI_Manager::ResumeGameButton); }

void PausedPanel::OnClickClose() {
  Hud(&NAVO_UI_Manager::ResumeGameButton);
  NAVO_Adverts::PlayInterstitialAds();
}

// On a mission the button ends only the mission and play resumes; without one, or without a
// gameplay manager, it goes to the main menu.
void PausedPanel::OnClickHome() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm || !gm->OnMission()) {
    Hud(&NAVO_UI_Manager::MainMenuButton);
    return;
  }
  Hud(&NAVO_UI_Manager::ResumeGameButton);
  gm->OverTask();
  NAVO_Analytics::LogToBoth("Game_Mission_Exit");
  NAVO_Adverts::PlayInterstitialAds();
}
