#include "city/UI/NewItemPanel.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string_view>

#include "city/Base/NAVO.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "city/UI/NAVO_UI_RewardCar.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(NewItemPanel)

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }

// Stored progress as a percentage; anything else read back counts as none.
float StoredPercent(const char* key) {
  const float v = Store().GetFloat(key, 0);
  if (std::isfinite(v) && v >= 0 && v <= 100) return v;
  engine::Log::Warning("NewItemPanel: stored {} = {} is not a percentage; counting from 0", key, v);
  return 0;
}

bool Approximately(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tolerance;
}

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}

// The win panel's component takes the reward through its one-argument SetData.
const engine::MethodTable::Method* SetDataOf(engine::Component* c) {
  const auto* m = engine::TypeRegistry::Get().FindMethod(typeid(*c), "SetData");
  return m && m->arity == 1 ? m : nullptr;
}

// On the set win panel object, the component that takes the reward; without one set, the scene's WinPanel.
engine::Component* FindWinPanel(engine::SceneObject* holder) {
  if (holder) {
    for (engine::Component* c : holder->GetComponentsInChildren<engine::Component>(true))
      if (SetDataOf(c)) return c;
    return nullptr;
  }
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  for (engine::Scene* scene : world->loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == "WinPanel" && SetDataOf(c)) return c;
  return nullptr;
}

}  // namespace

std::string NewItemPanel::PercentText(float progress) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long rounded = std::lrint(progress);
  std::fesetround(saved);
  return std::to_string(rounded) + "%";
}

int NewItemPanel::TakeReward() {
  const int r = rewardAmount;
  rewardAmount = 0;
  return r;
}

void NewItemPanel::OnEnable() {
  Show(ItemObj, true);
  Show(BtnAddMore, true);
  Show(RewardObj, false);
  Show(BtnGetCar, false);
  rewardVehicleIndex = -1;
  // The bar starts where the player's progress stands; the step of this win is stored at once, so closing
  // the panel before the bar has moved loses nothing.
  previousProgress = StoredPercent(kPreviousKey);
  targetProgress = StoredPercent(kProgressKey);
  shownProgress = targetProgress;
  UpdateUI();
  Store().SetFloat(kPreviousKey, targetProgress);
  Store().SetFloat(kProgressKey, std::clamp(targetProgress + kStep, 0.0f, 100.0f));
  Store().Save();
  StartRoutine(SetProgress(kStep));
}

engine::Routine NewItemPanel::SetProgress(float pr) {
  co_await engine::WaitForSeconds(kStepDelay);
  targetProgress = std::clamp(targetProgress + pr, 0.0f, 100.0f);
  // Already there (a full bar left from a panel closed early): the reward state is due at once.
  if (Approximately(shownProgress, targetProgress)) CheckRewardState();
}

void NewItemPanel::AddProgress(float pr) {
  targetProgress = std::clamp(targetProgress + pr, 0.0f, 100.0f);
  Store().SetFloat(kProgressKey, targetProgress);
  Store().Save();
  if (Approximately(shownProgress, targetProgress)) CheckRewardState();
}

void NewItemPanel::Update() {
  if (Approximately(shownProgress, targetProgress)) return;
  const float step = animationSpeed * engine::Time::deltaTime();
  if (shownProgress < targetProgress) shownProgress = std::min(shownProgress + step, targetProgress);
  else
    shownProgress = std::max(shownProgress - step, targetProgress);
  UpdateUI();
  if (Approximately(shownProgress, targetProgress)) CheckRewardState();
}

void NewItemPanel::UpdateUI() {
  if (engine::Image* fill = ItemFill.get()) fill->SetFillAmount(shownProgress / 100.0f);
  if (engine::Text* t = ItemProgress.get()) t->text = PercentText(shownProgress);
}

void NewItemPanel::CheckRewardState() {
  if (targetProgress < 100) return;
  GetCarIndex();
  if (rewardVehicleIndex < 0) {
    // Every car is owned: nothing to offer; the full bar waits for a car to offer.
    Show(BtnAddMore, false);
    engine::Log::InfoText("NewItemPanel: every car is owned; no car is offered.");
    return;
  }
  targetProgress = 0;
  Store().SetFloat(kProgressKey, 0);
  Store().SetFloat(kPreviousKey, 0);
  Store().Save();
  Show(RewardObj, true);
  Show(BtnGetCar, true);
  Show(ItemObj, false);
  Show(BtnAddMore, false);
}

void NewItemPanel::GetCarIndex() {
  unownedVehicles = NAVO_UI_RewardCar::UnownedVehicles();
  rewardVehicleIndex = NAVO_UI_RewardCar::Draw(unownedVehicles);
  NAVO_UI_RewardCar::ShowPicture(RewardIcon.get(), rewardVehicleIndex);
}

void NewItemPanel::OnClickAddProgress() {
  engine::Ref<NewItemPanel> self(this);
  NAVO_Adverts::PlayRewardAds(
      [self] {
        if (NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance()) ui->ResetAdInterval();
        if (NewItemPanel* p = self.get()) p->AddProgress(kStep);
      },
      kAddMorePlacement);
}

void NewItemPanel::OnClickGetCar() {
  engine::Ref<NewItemPanel> self(this);
  NAVO_Adverts::PlayRewardAds(
      [self] {
        NewItemPanel* p = self.get();
        if (!p || p->rewardVehicleIndex < 0) return;
        NAVO_UI_RewardCar::Give(p->rewardVehicleIndex);
        p->sceneObject().SetActive(false);
        // No win panel follows on this path, so the mission's reward is paid here.
        if (const int reward = p->TakeReward(); reward != 0) NAVO::ChangeMoney(reward);
        NAVO_UI_RewardCar::Finish();
      },
      NAVO_UI_RewardCar::kGetCarPlacement);
}

void NewItemPanel::OnClickClose() {
  sceneObject().SetActive(false);
  OpenWinPanel(TakeReward());
}

void NewItemPanel::OpenWinPanel(int reward) {
  engine::Component* win = FindWinPanel(winPanel.get());
  const auto* setData = win ? SetDataOf(win) : nullptr;
  if (!setData) {
    // No win panel to pay it: the reward is not lost.
    engine::Log::Warning("NewItemPanel: no win panel takes the reward; {} is paid here.", reward);
    if (reward != 0) NAVO::ChangeMoney(reward);
    return;
  }
  const std::any amount(reward);
  setData->callAny(*win, &amount);
  win->sceneObject().SetActive(true);
}
