#include "city/UI/GuideManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "city/Misc/NAVO_Analytics.h"
#include "city/UI/TutorialPanel.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(GuideManager)

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}

// Moves `o` among its siblings to just after (or just before) `anchor`; objects of other parents stay.
void PlaceBeside(engine::SceneObject* o, engine::SceneObject* anchor, bool after) {
  if (!o || !anchor || o == anchor || o->parent() != anchor->parent() || !o->parent()) return;
  const int from = o->siblingIndex();
  int to = anchor->siblingIndex() + (after ? 1 : 0);
  if (from < to) --to;  // taking `o` out first moves the anchor up by one
  o->SetSiblingIndex(to);
}

}  // namespace

void GuideManager::Start() {
  // The pointer starts itself on a first run and each step's button leads on; after the tutorial the mask
  // never darkens the screen.
  if (TutorialPanel::GuideFinished()) HideLastTipAndEndGuide();
  else
    NextStep();
}

void GuideManager::NextStep() {
  if (stepping) return;
  StartRoutine(NextStepWithDelay());
}

engine::Routine GuideManager::NextStepWithDelay() {
  stepping = true;
  co_await engine::WaitForSeconds(kStepDelay);
  if (TutorialPanel::GuideFinished()) {
    stepping = false;
    co_return;
  }
  const size_t i = static_cast<size_t>(std::max(currentStep, 0));
  if (i >= buttons.size()) {
    HideLastTipAndEndGuide();
    stepping = false;
    co_return;
  }
  Show(buttons[i], true);
  for (size_t j = 0; j < TipsObj.size(); ++j) Show(TipsObj[j], j == i);
  PlaceBeside(buttons[i].get(), guid.get(), true);
  PlaceBeside(TipsObjparent.get(), buttons[i].get(), true);
  for (size_t k = 0; k < i; ++k) PlaceBeside(buttons[k].get(), guid.get(), false);
  if (i + 1 == buttons.size()) {
    if (!TipsObj.empty()) Show(TipsObj.back(), true);
    countdownRunning = true;
    engine::SceneObject* last = TipsObj.empty() ? nullptr : TipsObj.back().get();
    tipText.Reset(last ? last->GetComponentInChildren<engine::Text>(true) : nullptr);
    Show(guid, false);
    StartRoutine(CountdownAndHideLastTip());
  }
  currentStep = static_cast<int>(i) + 1;
  NAVO_Analytics::LogToBoth("Game_PassingNoviceLevels_" + std::to_string(currentStep));
  stepping = false;
}

std::string GuideManager::LastTipText(const std::string& message, float remaining) {
  // Whole seconds with halves away from zero: 2.5 s left still reads 3.
  return fmt::format("{0}\n <color=red>{1} S</color>", message, std::lround(remaining));
}

engine::Routine GuideManager::CountdownAndHideLastTip() {
  // Counted in tenths, so the steps do not drift as repeated float subtraction would.
  const float seconds = std::isfinite(countdownSeconds) ? countdownSeconds : 0.0f;
  for (long tenths = std::lround(std::max(seconds, 0.0f) * 10); tenths > 0; --tenths) {
    if (engine::Text* t = tipText.get()) t->text = LastTipText(lastTipMessage, static_cast<float>(tenths) / 10.0f);
    co_await engine::WaitForSeconds(0.1);
  }
  HideLastTipAndEndGuide();
}

void GuideManager::HideLastTipAndEndGuide() {
  if (!TipsObj.empty()) Show(TipsObj.back(), false);
  for (const auto& t : TipsObj) Show(t, false);
  Show(guid, false);
  countdownRunning = false;
}
