/*
 * Runs the prize wheel from the start click to the paid prize and its popup. A spin takes state_
 * from None through Start, Prepared and End back to None: a click uses a stored spin or a rewarded
 * advert, Update turns the wheel, a weighted draw picks the sector, and the wheel eases to that
 * sector's middle. The prize is paid as soon as the wheel stops, while the popup plays on as a
 * timed routine. Start must have run first, since it adds up the weights that a spin needs.
 */
#include "game/Scripts/Garage/TurntablePanel.h"

#include <algorithm>
#include <cmath>

#include "city/Base/NAVO.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Ads/MaxAdsUtil.h"
#include "game/Scripts/FirebaseInit.h"
#include "game/Scripts/Garage/GarageMenuLink.h"

CD_REGISTER(Prize)
CD_REGISTER(TurntablePanel)

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }

// What each sector pays, by its place on the wheel.
struct Payout {
  int cash = 0;
  int diamonds = 0;
  int spins = 0;
};
// The index is shared with prizes: sector 3 pays 5000 cash and sector 8 two spins. Reordering one
// list alone would show one prize and pay another.
constexpr Payout kPayouts[] = {{1000, 0, 0},  {0, 5, 0},  {0, 0, 1}, {5000, 0, 0},  {0, 10, 0}, {0, 0, 1},
                               {10000, 0, 0}, {0, 15, 0}, {0, 0, 2}, {20000, 0, 0}, {0, 20, 0}, {0, 0, 3}};

}  // namespace

void TurntablePanel::Start() {
  CurState(State::None);
  if (btnStart) btnStart->onClick.AddListener(this, &TurntablePanel::OnStartClick);
  InitializePrizes();
  RefreshStartSprite();
  initialized_ = true;
}

void TurntablePanel::CurState(State s) {
  state_ = s;
  UpdateButtonStates();
}

void TurntablePanel::UpdateButtonStates() {
  if (btnStart) btnStart->SetEnabled(state_ == State::None);
}

void TurntablePanel::TransitionToEndState() {
  CurState(State::End);
  currentAngle = GetCurClockwiseAngle();
}

void TurntablePanel::InitializePrizes() {
  totalWeight = 0;
  // Negative weights count as zero here and in the draw, so both reach the same sum: 5, -2 and 3
  // make 8. A weight changed later is not noticed until this runs again.
  for (const auto& p : prizes)
    if (p) totalWeight += std::max(p->Weight, 0);
}

void TurntablePanel::RefreshStartSprite() {
  if (!btnStart) return;
  // Sprite 0 means no stored spin, when a start needs an advert; sprite 1 means at least one.
  const size_t which = Store().GetInt(kPrizeCountKey, 0) < 1 ? 0 : 1;
  if (which >= btnStartSprites.size()) return;
  if (auto* img = btnStart->GetComponent<engine::Image>()) img->sprite = btnStartSprites[which];
}

void TurntablePanel::LogFirstSpin() {
  if (Store().HasKey(kFirstSpinKey)) return;
  Store().SetInt(kFirstSpinKey, 1);
  Store().Save();
  if (FirebaseInit* f = FirebaseInit::Instance()) {
    f->LogCustomFacebookEvent(kFirstSpinKey);
    f->LogCustomFirebaseEvent(kFirstSpinKey);
  }
}

void TurntablePanel::BeginSpin() {
  CurState(State::Start);
  spinTime = 0;
  // Separate from the enabled flag, which follows state_ and returns when the wheel stops; this
  // one stays off until EndRewardShow.
  if (btnStart) btnStart->SetInteractable(false);
}

void TurntablePanel::OnStartClick() {
  // The popup of the last prize still runs: a new spin would start a second one over it.
  if (state_ != State::None || ShowingReward()) return;
  // A wheel whose prizes all weigh nothing could never stop on one: refuse before a spin or advert is spent.
  if (totalWeight <= 0) {
    engine::Log::Warning("Prize wheel: the prizes' weights add up to {}; no spin", totalWeight);
    return;
  }
  const int spins = Store().GetInt(kPrizeCountKey, 0);
  if (spins <= 0) {
    MaxAdsUtil* ads = MaxAdsUtil::Instance.get();
    if (ads) {
      // The callback can arrive after the panel is gone or another spin has begun, hence the
      // reference and the state check inside it.
      engine::Ref<TurntablePanel> self(this);
      ads->PlayRewardAds(
          [self] {
            TurntablePanel* p = self.get();
            if (!p || p->state_ != State::None) return;
            engine::Log::InfoText("OnStartClick");
            p->BeginSpin();
            if (GarageMenuLink::resetAdInterval) GarageMenuLink::resetAdInterval();
            // Only a watched advert counts as the first spin.
            p->LogFirstSpin();
          },
          kAdPlacement);
    }
  } else {
    Store().SetInt(kPrizeCountKey, spins - 1);
    BeginSpin();
    LogFirstSpin();
  }
  RefreshStartSprite();
}

void TurntablePanel::OnClickClose() {
  sceneObject().SetActive(false);
  if (GarageMenuLink::showCarShopPanel) GarageMenuLink::showCarShopPanel();
  if (MaxAdsUtil* ads = MaxAdsUtil::Instance.get()) ads->PlayInterstitialAds(nullptr);
}

void TurntablePanel::Update() {
  if (state_ == State::None) return;
  spinTime += engine::Time::deltaTime();
  if (state_ == State::End) LerpToNode();
  else
    RotateNode();
  // The draw and the switch to End happen in the same Update, so easing begins on the next one. A
  // draw that picks nothing leaves the state at Start and is tried again.
  if (spinTime > kSpinSeconds && state_ == State::Start) PrepareEndState();
  if (state_ == State::Prepared) TransitionToEndState();
}

void TurntablePanel::RotateNode() {
  if (!node) return;
  // The speed builds up over the first second: half of velocity at 0.5 s.
  const float ramp = std::min(spinTime, 1.0f);
  node->Rotate({0, 0, -1}, engine::Time::deltaTime() * ramp * static_cast<float>(velocity), true);
}

void TurntablePanel::PrepareEndState() {
  if (totalWeight <= 0) return;
  // Weights 10, 20 and 30 make 60; a draw of 25 passes the sum 10 and stops at 30, giving sector
  // 1. The draw must stay below totalWeight, or no sum exceeds it. A sector of weight zero adds
  // nothing and cannot be picked.
  const int r = drawRandom ? drawRandom(totalWeight) : engine::Random::Shared().Range(0, totalWeight);
  int sum = 0;
  for (size_t k = 0; k < prizes.size(); ++k) {
    if (prizes[k]) sum += std::max(prizes[k]->Weight, 0);
    if (sum > r) {
      // The extra half sector aims at the middle, so k = 1 gives minus one and a half sectors,
      // well away from the borders when the angle is turned back into an index.
      targetAngle = -kSectorDegrees * static_cast<float>(k) - kSectorDegrees / 2;
      CurState(State::Prepared);
      return;
    }
  }
}

// Brings the wheel's angle above -360 and up to 0, the negative direction targetAngle uses: 330
// becomes -30 and 90 becomes -270.
float TurntablePanel::GetCurClockwiseAngle() const {
  float z = node ? node->localEulerAngles().z : 0.0f;
  z = std::fmod(z, 360.0f);
  if (z < 0) z += 360.0f;
  return std::fmod(-(360.0f - z), 360.0f);
}

int TurntablePanel::GetPrizeNameByAngle(float angle) const {
  if (prizes.empty() || !std::isfinite(angle)) return 0;
  // Minus one and a half sectors gives 1.5, floored to 1. Clamping before the cast keeps the index
  // inside prizes.
  const double k = std::floor(static_cast<double>(angle) / -kSectorDegrees);
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(prizes.size() - 1)));
}

void TurntablePanel::LerpToNode() {
  const float dt = engine::Time::deltaTime();
  // Each frame closes a share of the remaining gap, 4% at 0.02 s, so the wheel slows as it
  // arrives. The clamp keeps a frame longer than half a second from overshooting.
  currentAngle += (targetAngle - currentAngle) * std::clamp(2 * dt, 0.0f, 1.0f);
  if (node) node->SetLocalEulerAngles({0, 0, currentAngle});
  if (std::fabs(currentAngle - targetAngle) > 1) return;
  CurState(State::None);
  // Taken from the target because the wheel may rest up to one degree away from it.
  const int prize = GetPrizeNameByAngle(targetAngle);
  StartRoutine(ShowReward(prize));
  GetReward(prize);
  if (!OnFinish.empty()) OnFinish.Raise(prize);
  OnFinish.Clear();
}

void TurntablePanel::GetReward(int rewardId) {
  if (rewardId >= 0 && rewardId < static_cast<int>(std::size(kPayouts))) {
    const Payout& p = kPayouts[rewardId];
    if (p.cash) NAVO::ChangeMoney(p.cash);
    if (p.diamonds) NAVO::ChangeDiamond(p.diamonds);
    if (p.spins) Store().SetInt(kPrizeCountKey, Store().GetInt(kPrizeCountKey, 0) + p.spins);
  }
  RefreshStartSprite();
}

engine::Routine TurntablePanel::ShowReward(int rewardId) {
  Prize* prize = rewardId >= 0 && rewardId < static_cast<int>(prizes.size()) ? prizes[rewardId].get() : nullptr;
  showingReward_ = rewardId;
  if (prize)
    if (auto* anim = prize->GetComponent<engine::Animator>()) anim->SetEnabled(true);
  // The popup opens after 1.7 s, its two children show 1.5 s later for 2.5 s, and the show ends at
  // 6.2 s.
  co_await engine::WaitForSeconds(1.7);

  // Both objects are fetched after the wait, as they may have gone during it.
  engine::SceneObject* popup = GetRewardPanel.get();
  prize = rewardId >= 0 && rewardId < static_cast<int>(prizes.size()) ? prizes[rewardId].get() : nullptr;
  if (popup && prize) {
    engine::SceneObject* icon = prize->sceneObject().child(0);
    engine::SceneObject* label = prize->sceneObject().child(1);
    engine::SceneObject* popIcon = popup->child(0);
    engine::SceneObject* popLabel = popup->child(1);
    auto* from = icon ? icon->GetComponent<engine::Image>() : nullptr;
    auto* to = popIcon ? popIcon->GetComponent<engine::Image>() : nullptr;
    if (from && to) to->sprite = from->sprite;
    auto* fromText = label ? label->GetComponent<engine::Text>() : nullptr;
    auto* toText = popLabel ? popLabel->GetComponent<engine::Text>() : nullptr;
    if (fromText && toText) toText->text = fromText->text;
  }
  if (popup) popup->SetActive(true);
  co_await engine::WaitForSeconds(1.5);

  for (size_t i = 0; i < 2; ++i)
    if (popup = GetRewardPanel.get(); popup && popup->child(i)) popup->child(i)->SetActive(true);
  co_await engine::WaitForSeconds(2.5);

  for (size_t i = 0; i < 2; ++i)
    if (popup = GetRewardPanel.get(); popup && popup->child(i)) popup->child(i)->SetActive(false);
  co_await engine::WaitForSeconds(0.5);

  EndRewardShow();
}

void TurntablePanel::EndRewardShow() {
  // This can run at any step of the popup, from the routine's end or from OnDisable, so it hides
  // everything again. The index is copied first because the reset loses it.
  const int id = showingReward_;
  showingReward_ = -1;
  if (engine::SceneObject* popup = GetRewardPanel.get()) {
    for (size_t i = 0; i < 2; ++i)
      if (popup->child(i)) popup->child(i)->SetActive(false);
    popup->SetActive(false);
  }
  if (id >= 0 && id < static_cast<int>(prizes.size()))
    if (Prize* prize = prizes[id].get()) {
      if (auto* anim = prize->GetComponent<engine::Animator>()) anim->SetEnabled(false);
      if (auto* img = prize->GetComponent<engine::Image>()) img->SetEnabled(false);
    }
  if (btnStart) btnStart->SetInteractable(true);
}

void TurntablePanel::OnDisable() {
  // Hiding the panel stops the popup's routine; finish its last step so the wheel can be spun on the next open.
  if (ShowingReward()) EndRewardShow();
}
