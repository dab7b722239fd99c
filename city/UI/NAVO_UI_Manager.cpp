/*
 * Drives the in-game HUD by copying money, time, damage, felony, scores, gear and mission progress
 * from the save data, the gameplay manager and the player's car into texts, fills and sprites.
 * Update handles the mission texts and the gear, while LateUpdate handles the other figures and
 * runs down the nitrous gauge. Two routines started in Awake work beside that: one alternates two
 * offer panels, the other counts down to a timed advert, and both test flags that StartTask and
 * EndTask set. Reward buttons ask for an advert and pay out in its callback, which also restarts
 * the timed advert's wait. Pausing holds the clock through NAVO_TimeScale, and that hold has to be
 * released on resume or when the HUD is destroyed.
 */
#include "city/UI/NAVO_UI_Manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "city/Base/NAVO.h"
#include "city/Base/NAVO_Events.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Player/NAVO_Player.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/NAVO_TimeScale.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/NewItemPanel.h"
#include "city/UI/ResultPanels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_UI_Manager)

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}

// Tests the whole parent chain, so a panel that is switched on under a hidden parent counts as not
// shown.
bool Shown(const engine::Ref<engine::SceneObject>& o) {
  engine::SceneObject* s = o.get();
  return s && s->activeInHierarchy();
}

// Size and write time stand in for the file's content, which makes a look at the file much cheaper
// than a parse. The error_code overloads keep a missing file from throwing; on either failure the
// stamp returned is the default one, since the fields are filled only after both queries succeed.
NAVO_UI_Manager::SaveStamp StampOf(const std::filesystem::path& file) {
  NAVO_UI_Manager::SaveStamp s;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return s;
  const auto time = std::filesystem::last_write_time(file, ec);
  if (ec) return s;
  s.exists = true;
  s.size = static_cast<uint64_t>(size);
  s.time = static_cast<int64_t>(time.time_since_epoch().count());
  return s;
}

// The HUD sets its values every frame; most frames they are what they were, so only a change is written.
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
  if (engine::Text* x = t.get(); x && x->text != value) x->text = value;
}

void SetFill(const engine::Ref<engine::Image>& i, float v) {
  if (engine::Image* x = i.get()) x->SetFillAmount(v);
}

// An index past the end of the list leaves the current picture in place, so a short or empty
// sprite list set up in the scene is harmless.
void SetSprite(const engine::Ref<engine::Image>& i, const NAVO_UI_Manager::Sprites& sprites, size_t index) {
  if (engine::Image* x = i.get())
    if (index < sprites.size() && x->sprite != sprites[index]) x->sprite = sprites[index];
}

engine::SceneObject* Child(engine::SceneObject* o, size_t index) {
  if (!o || index >= o->children().size()) return nullptr;
  return o->children()[index].get();
}

// Rounds to the nearest whole number, with halves going to the even one under the default rounding
// mode: 12.4 gives "12" and 13.5 gives "14". A NaN or an infinity is shown as "0".
std::string Whole(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", std::isfinite(v) ? v : 0.0f);
  return buf;
}

std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// The text of `v` from `format`, formatted again only when the figure changed (bit for bit, so a NaN
// or a signed zero is never taken for another value).
template <class T, class F>
const std::string& FormatOnChange(T& cache, decltype(cache.value) v, F&& format) {
  if (!cache.known || std::memcmp(&cache.value, &v, sizeof v) != 0) {
    cache.text = format(v);
    cache.value = v;
    cache.known = true;
  }
  return cache.text;
}

// The float text form the mission figures are shown in: no trailing zeros ("100", "2.5").
std::string FloatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::isfinite(v) ? v : 0.0f);
  return buf;
}

// One string serves as both the stored flag and the event name, and it is the key's presence that
// counts, not its value. The HUD calls this every frame while the player is chased, so the early
// return is the usual path and the store is saved only once.
void OnceEvent(const char* key) {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  if (store.HasKey(key)) return;
  store.SetInt(key, 1);
  store.Save();
  NAVO_Analytics::LogToBoth(key);
}

// The task list belongs to the layer above the framework; it is reached by its type name and method table.
void TellTaskList(std::string_view method) {
  engine::World* w = engine::World::CurrentOrNull();
  if (!w) return;
  for (engine::Scene* scene : w->loadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (std::string_view(c->TypeName()) == "TaskManager") {
          c->CallMethod(method);
          return;
        }
}

// Null when the manager, the player or the car is absent, as can happen between a wreck and the
// next spawn, so callers test the result.
VEKO_CarController* PlayerCar() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  NAVO_Player* p = gm ? gm->player.get() : nullptr;
  return p ? p->CarController() : nullptr;
}

VEKO_Nos* PlayerNos() {
  VEKO_CarController* car = PlayerCar();
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  return addons ? addons->Nos() : nullptr;
}

// Only sets the request flags on the damage component and does not touch the player's own damage
// figure. Callers set that to 0 themselves, otherwise the HUD bar would still show the old damage.
void RepairWhole(VEKO_CarController* car) {
  if (VEKO_Damage* d = car ? car->Damage() : nullptr) {
    d->repaired = false;
    d->repairNow = true;
  }
}

}  // namespace

engine::Event<>& NAVO_UI_Manager::OnEndGuide() {
  static engine::Event<> e;
  return e;
}

// The world is searched only while the cached reference is empty, and the result may still be null
// when no HUD is loaded.
NAVO_UI_Manager* NAVO_UI_Manager::Instance() {
  static engine::Ref<NAVO_UI_Manager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_UI_Manager>());
  return cache.get();
}

// ---- life ----

void NAVO_UI_Manager::Awake() {
  if (!movablePanels.empty()) {
    defaultPanelPositions.clear();
    // A null panel still gets an entry, because RestPanels and the sway code pair the two lists by
    // index. Skipping it would shift the rest position of each later panel.
    for (const auto& p : movablePanels)
      defaultPanelPositions.push_back(p ? p->anchoredPosition() : engine::Vector2{0, 0});
  }
  StartRoutine(TogglePanelsRoutine());
  RefreshNos();
  OnceEvent("Game_First_EnterScene");
  Invoke("ShowMarkerRewardCarPanel", kFirstOfferDelay, [this] { ShowMarkerRewardCarPanel(); });
  adRoutine = StartRoutine(ShowAdRoutine());
  SetText(ADCoinText, "+" + std::to_string(GetWatchAdCountAddCoin()));
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The tutorial depends on whether the "Guide" key exists, whatever its value. This method only
  // reads the key, so the tutorial shows on each start until something stores it.
  if (store.HasKey("Guide")) {
    engine::Log::InfoText("不是第一次");
    SetActive(TutorialsPanel, false);
  } else {
    engine::Log::InfoText("第一次");
    SetActive(TutorialsPanel, true);
  }
  adInterval = 60;
  timedAdCount = store.GetInt("Game_TimedAds", 0);
}

// The handlers capture this as a plain pointer, so the subscriptions must not outlive the HUD.
// OnDisable removes the same four, and a new subscription added here needs its counterpart there.
void NAVO_UI_Manager::OnEnable() {
  subs_[0] = NAVO_Events::OnMissionCountdownStarted.Subscribe([this] { OnCountdownStarted(); });
  subs_[1] = NAVO_Events::OnPaused.Subscribe([this] { OnPaused(); });
  subs_[2] = NAVO_Events::OnResumed.Subscribe([this] { OnResumed(); });
  focusSub_ = engine::Platform::FocusChanged().Add([this](bool focused) { OnFocusChanged(focused); });
}

void NAVO_UI_Manager::OnDisable() {
  NAVO_Events::OnMissionCountdownStarted.Unsubscribe(subs_[0]);
  NAVO_Events::OnPaused.Unsubscribe(subs_[1]);
  NAVO_Events::OnResumed.Unsubscribe(subs_[2]);
  subs_[0] = subs_[1] = subs_[2] = 0;
  engine::Platform::FocusChanged().Remove(focusSub_);
  focusSub_ = 0;
}

void NAVO_UI_Manager::OnDestroy() {
  // Leaving the scene while paused (or with an offer slowing it) must not carry that clock into the next.
  const bool paused = NAVO_TimeScale::Held(this);
  NAVO_TimeScale::Release(this);
  if (paused && !NAVO_TimeScale::AnyHeld()) engine::Time::SetTimeScale(1);
}

void NAVO_UI_Manager::OnCountdownStarted() {
  if (engine::Animator* a = fade.get()) a->Play(0);
}

void NAVO_UI_Manager::OnPaused() {
  // The pause button holds before the clock stops; a pause from elsewhere already stopped it, so the
  // scale it kept is what comes back.
  if (!NAVO_TimeScale::Held(this)) NAVO_TimeScale::Hold(this, 0, NAVO::savedTimeScale > 0 ? NAVO::savedTimeScale : 1);
  SetActive(optionsPanel, true);
}

void NAVO_UI_Manager::OnResumed() {
  SetActive(optionsPanel, false);
  NAVO_TimeScale::Release(this);
}

void NAVO_UI_Manager::OnFocusChanged(bool focused) {
  // A game left in the background pauses as the pause button pauses it; coming back leaves the pause
  // panel up, so the player picks the moment to drive on.
  if (focused || NAVO_TimeScale::Held(this)) return;
  PauseGameButton();
}

// ---- per frame ----

void NAVO_UI_Manager::Update() { UpdateMissionTip(); }

// Writes the mission line and figures during a mission and hides them outside one. It never shows
// the tip panel itself, it only fills in its text.
void NAVO_UI_Manager::UpdateMissionTip() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm) {
    if (Shown(percentageLabel)) SetActive(percentageLabel, false);
    if (Shown(MissisonTip)) SetActive(MissisonTip, false);
    SetText(percentageText, "");
    return;
  }
  if (gm->OnMission()) {
    ANAVO_Mission* m = gm->currentMission.get();
    const float progress = m->missionProgress;
    // Progress is rounded up, so any start on the next unit shows as that unit: 2.3 of 100 reads
    // "3 / 100". A negative or NaN progress fails the test and shows 0, which also keeps a NaN out
    // of the integer cast.
    const long long p = progress >= 0 ? static_cast<long long>(std::ceil(progress)) : 0;
    const std::string figures =
        "<color=#3fff4d>" + std::to_string(p) + " / " + FloatText(m->missionProgressMax) + "</color>";
    if (engine::SceneObject* tip = MissisonTip.get())
      if (engine::Text* t = tip->GetComponentInChildren<engine::Text>(true))
        t->text = m->misssionStartInfo + "    " + figures;
    SetText(percentageText, figures);
    SetActive(timeLabel, gm->timeLimit > 0);
  } else {
    SetActive(MissisonTip, false);
    SetActive(timeLabel, false);
    SetText(timeText, "");
  }
  if (VEKO_CarController* car = PlayerCar()) SetText(GearTxt, car->GetCurrentGearDisplay());
}

void NAVO_UI_Manager::RestPanels() {
  for (size_t i = 0; i < movablePanels.size() && i < defaultPanelPositions.size(); ++i)
    if (engine::RectTransform* r = movablePanels[i].get()) r->SetAnchoredPosition(defaultPanelPositions[i]);
}

void NAVO_UI_Manager::LateUpdate() {
  UpdateHudValues();
  if (nosActive) {
    // The gauge shows the share of the burst still left, so with half of kNosBurstSeconds
    // remaining the fill is 0.5.
    NoSTime -= engine::Time::deltaTime();
    if (engine::SceneObject* gauge = Child(NosBgObj.get(), 0))
      if (engine::Image* fill = gauge->GetComponent<engine::Image>()) fill->SetFillAmount(NoSTime / kNosBurstSeconds);
    if (NoSTime < 0) {
      // The timer is refilled here, at the end of a burst, and not when the next one starts.
      // OnClickNosGas relies on finding it full.
      NoSTime = kNosBurstSeconds;
      nosActive = false;
      // The car is looked up again because it may have been replaced since the burst began;
      // without one there is no nitrous to switch off and the HUD state is still reset.
      if (VEKO_Nos* nos = PlayerNos()) nos->nosInUse = false;
      RefreshNos();
    }
  }
}

void NAVO_UI_Manager::UpdateHudValues() {
  // Reading the balance loads the save file; every frame that cost more than the rest of the HUD. This
  // run's changes are seen in the same frame, an outside edit of the file within kMoneyRereadSeconds.
  // Past the interval the file's size and time are looked at first: reading and parsing it again is needed
  // only when they moved.
  const double now = engine::Time::State().unscaledTime;
  // A negative moneyReadAt_ means the balance has not been read yet. A clock that reads earlier
  // than the last look also counts as due, otherwise the display could wait a long time to catch
  // up.
  const bool due = moneyReadAt_ < 0 || now < moneyReadAt_ || now - moneyReadAt_ >= kMoneyRereadSeconds;
  const bool changedHere = NAVO_SaveGameManager::changes() != moneyChanges_;
  if (changedHere || due) {
    const SaveStamp stamp = StampOf(NAVO_SaveGameManager::FilePath());
    if (changedHere || moneyReadAt_ < 0 || !(stamp == moneyStamp_)) {
      shownMoney_ = NAVO::GetMoney();
      // Taken after the balance is read, so anything the load itself adds to the counter is not
      // mistaken for a fresh change on the next frame.
      moneyChanges_ = NAVO_SaveGameManager::changes();
      moneyStamp_ = StampOf(NAVO_SaveGameManager::FilePath());  // the load may have moved a damaged file aside
    }
    // Set even when the stamp matched and nothing was loaded, so the next look at the file waits a
    // full interval instead of happening every frame.
    moneyReadAt_ = now;
  }
  const std::string& money = FormatOnChange(moneyShown_, shownMoney_, [](int v) { return std::to_string(v); });
  SetText(moneyText, money);
  SetText(money2Text, money);
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  // Without a gameplay manager there is no timer, mission or player to show, so the bars are
  // emptied and the panels put back at rest. Money was written above because it does not depend on
  // the manager.
  if (!gm) {
    SetActive(timeLabel, false);
    SetActive(damageLabel, false);
    SetActive(MissisonTip, false);
    SetText(timeText, "");
    SetFill(damageFillImage, 0);
    SetFill(felonyFillImage, 0);
    SetFill(percentageFillImage, 0);
    SetActive(sirenLightsImage, false);
    RestPanels();
    return;
  }
  const float t = gm->timeLimit;
  int minutes = 0, seconds = 0;
  if (t > 0 && std::isfinite(t)) {
    // A limit of 125.7 gives 2 minutes and 5 seconds. The cache key below is then 125 and the text
    // "02:05", so the string is rebuilt once a second and not once a frame.
    minutes = static_cast<int>(std::floor(t / 60));
    seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    // Keeps the highest limit seen since the timer last stood at zero or was not finite, so added
    // time raises the peak and a stopped timer clears it.
    timeLimitPeak = std::max(timeLimitPeak, t);
  } else {
    timeLimitPeak = 0;
  }
  SetText(timeText, FormatOnChange(timeShown_, int64_t{minutes} * 60 + seconds,
                                   [&](int64_t) { return TwoDigits(minutes) + ":" + TwoDigits(seconds); }));

  NAVO_Player* p = gm->player.get();
  if (p) {
    // Turns a 0 to 100 figure into a fill: 25 gives 0.25, and 150 is capped at 1. Anything under
    // 0.01, negative values included, becomes a sliver of 0.0001 and not an exact zero.
    auto fill = [](float v) { return v < 0.01f ? 0.0001f : std::min(v, 100.0f) / 100; };
    SetFill(damageFillImage, fill(p->damage));
    SetFill(felonyFillImage, fill(p->felony));
    // Health is the complement of damage. With damage at 35.5, h is 64.5, the text reads "64"
    // because the cast drops the fraction, and the middle sprite is chosen since h lies between 40
    // and 80.
    const float h = 100 - p->damage;
    SetText(DamagText, FormatOnChange(healthShown_, static_cast<int>(h), [](int v) { return std::to_string(v); }));
    SetSprite(DamageImage, DamageSprites, h >= 80 ? 0 : h >= 40 ? 1 : 2);
    // The siren image follows the pursuit only outside missions; during one this code leaves it as
    // it was.
    if (sirenLightsImage && !gm->OnMission()) {
      SetActive(sirenLightsImage, p->inPursue);
      // Only a player who is actually wanted counts as wanted for the first time.
      if (p->inPursue) OnceEvent("Game_First_BeWanted");
    }
    float sideways = 0;
    if (VEKO_CarController* car = p->CarController())
      if (engine::RigidBody* body = car->Rigid()) sideways = p->transform().InverseTransformDirection(body->velocity()).x;
    if (!std::isfinite(sideways)) sideways = 0;
    // In steps of a fraction of a pixel: the drift of a standing car would otherwise move the panels, and so
    // lay out every canvas again, every frame.
    const float sway = std::round(sideways * kSwayPerMetrePerSecond / kSwayStep) * kSwayStep;
    // The offset is added to the stored rest position and not to the current one, so the sway
    // cannot build up from frame to frame and a car with no sideways speed brings the panels back
    // exactly.
    for (size_t i = 0; i < movablePanels.size() && i < defaultPanelPositions.size(); ++i)
      if (engine::RectTransform* r = movablePanels[i].get())
        r->SetAnchoredPosition(defaultPanelPositions[i] + engine::Vector2{sway, 0});
    SetText(ingamePointsDriftText, FormatOnChange(driftShown_, p->score_Drift, Whole));
    SetText(ingamePointsStuntText, FormatOnChange(stuntShown_, p->score_Stunt, Whole));
    SetText(ingamePointsSpeedText, FormatOnChange(speedShown_, p->score_Speed, Whole));
  } else {
    SetActive(damageLabel, false);
    SetFill(damageFillImage, 0);
    SetFill(felonyFillImage, 0);
    SetActive(sirenLightsImage, false);
    RestPanels();
    SetText(ingamePointsDriftText, "");
    SetText(ingamePointsStuntText, "");
    SetText(ingamePointsSpeedText, "");
    SetText(policeFineText, "");
  }
}

// ---- framework calls ----

void NAVO_UI_Manager::PlayerWrecked(NAVO_Player* player) {
  wreckedPlayer.Reset(player);
  SetActive(wreckedLabel, true);
}

void NAVO_UI_Manager::PlayerBusted(NAVO_Player* player) {
  fineText = player ? Whole(player->policeFineMoney) : "0";
  SetText(policeFineText, fineText);
  SetActive(bustedLabel, true);
  OnceEvent("Game_First_BeArrested");
}

void NAVO_UI_Manager::PlayerReleased(NAVO_Player*) {
  fineText.clear();
  SetText(policeFineText, "");
  SetActive(bustedLabel, false);
}

// Two flags are set because they have different readers: the manager's isTaskRunning holds back
// the timed advert, and the HUD's own taskRunning holds back the alternating offers. EndTask has
// to clear both.
void NAVO_UI_Manager::StartTask() {
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->isTaskRunning = true;
  SetActive(sirenLightsImage, false);
  taskRunning = true;
  engine::Log::InfoText("Task started, timer paused.");
}

void NAVO_UI_Manager::EndTask() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  // Cleared before RestartAdRoutine so that the new routine does not find a task still running and
  // sit waiting for it to end.
  if (gm) gm->isTaskRunning = false;
  engine::Log::InfoText("Task ended, timer resumed.");
  RestartAdRoutine();
  SetActive(Btn_RestePoint, true);
  if (gm && gm->player)
    if (VEKO_CarController* car = gm->player->CarController()) {
      engine::Vector3 position;
      engine::Quaternion rotation;
      // The car is moved only if TaskStartPose supplies a pose; otherwise it stays where the task
      // left it.
      if (gm->TaskStartPose(position, rotation, car->transform().rotation())) VEKO::Transport(car, position, rotation);
    }
  SetActive(TaskPanel, true);
  taskRunning = false;
}

// Works on the player stored by PlayerWrecked and does nothing if that player is gone. The car is
// registered and given control again because the same object is kept in play.
void NAVO_UI_Manager::NewRevive() {
  NAVO_Player* p = wreckedPlayer.get();
  if (!p) return;
  if (VEKO_CarController* car = p->CarController()) {
    RepairWhole(car);
    VEKO::RegisterPlayerVehicle(car);
    VEKO::SetControl(car, true);
  }
  p->damage = 0;
  TellTaskList("OnRepairCarCompleted");
}

void NAVO_UI_Manager::PayFine() {
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->PayFineToBeFree();
}

void NAVO_UI_Manager::EndGuid() { OnEndGuide().Raise(); }

void NAVO_UI_Manager::ShowWinPanel(int reward) {
  engine::SceneObject* panel = WinPanel.get();
  if (!panel) return;
  // The leading :: is needed because the member WinPanel, a scene object, hides the class of the
  // same name inside this method.
  if (::WinPanel* win = panel->GetComponent<::WinPanel>()) win->SetData(reward);
  panel->SetActive(true);
}

// ---- buttons ----

void NAVO_UI_Manager::PauseGameButton() {
  // The hold comes first so that OnPaused finds it already in place and only opens the options
  // panel. In the other order OnPaused would take its branch for pauses that come from elsewhere.
  NAVO_TimeScale::Hold(this, 0);
  NAVO::PauseGame();
}
void NAVO_UI_Manager::ResumeGameButton() { NAVO::ResumeGame(); }
void NAVO_UI_Manager::RestartGameButton() { NAVO::RestartGame(); }

void NAVO_UI_Manager::MainMenuButton() {
  SetActive(loadingPanel, true);
  NAVO::MainMenu();
  NAVO_Adverts::MaybePlayInterstitial();
}

void NAVO_UI_Manager::Garage() { NAVO::MainMenu(); }

// The wrecked player is destroyed and the reference cleared before the spawn, so the old player is
// not kept beside the new one. With no wrecked player stored it still spawns and hides the label.
void NAVO_UI_Manager::ReviveButton() {
  if (NAVO_Player* p = wreckedPlayer.get()) world().Destroy(&p->sceneObject());
  wreckedPlayer.Reset();
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->SpawnPlayer();
  SetActive(wreckedLabel, false);
}

void NAVO_UI_Manager::OnClickLightBtn() {
  VEKO_CarController* car = PlayerCar();
  VEKO_Lights* lights = car ? car->Lights() : nullptr;
  if (!lights) return;  // a car without lights has nothing to switch
  lights->lowBeamHeadlights = !lights->lowBeamHeadlights;
  lights->highBeamHeadlights = !lights->highBeamHeadlights;
  SetSprite(LightImage, LightSprites, lights->highBeamHeadlights ? 1 : 0);
}

void NAVO_UI_Manager::OnClickDriftBtn() {
  VEKO_CarController* car = PlayerCar();
  if (!car) return;
  car->SetDrift(car->UseDrift);
  SetSprite(DriftImage, DriftSprites, car->UseDrift ? 1 : 0);
}

void NAVO_UI_Manager::OnClickSpawnTransport() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  VEKO_CarController* car = PlayerCar();
  NAVO_SpawnPoint* sp = gm ? gm->spawnPoint.get() : nullptr;
  if (car && sp) VEKO::Transport(car, sp->transform().position(), sp->transform().rotation());
  RecordFirstReturnToOrigin();
}

void NAVO_UI_Manager::OnClickLastPointTransport() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  VEKO_CarController* car = PlayerCar();
  // The stored point is raised by 2 along y, so a car last recorded at height 5 is put back at 7
  // and comes down onto the road instead of starting level with it.
  if (car && gm) VEKO::Transport(car, gm->LastPosition + engine::Vector3{0, 2, 0}, gm->LastQuaternion);
  RecordFirstCarPositionReset();
}

// ---- first-use flags ----

bool NAVO_UI_Manager::HasEventBeenLogged(const std::string& key) {
  return engine::KeyValueStore::Shared().GetInt(key, 0) == 1;
}

void NAVO_UI_Manager::MarkEventAsLogged(const std::string& key) {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.SetInt(key, 1);
  store.Save();
}

namespace {
// Unlike OnceEvent, the stored key and the event name differ here, and the flag counts only when
// its value is exactly 1. Renaming a key would make the event be sent again for players who
// already have it.
void FirstUse(const char* key, const char* event) {
  if (NAVO_UI_Manager::HasEventBeenLogged(key)) return;
  NAVO_Analytics::LogToBoth(event);
  NAVO_UI_Manager::MarkEventAsLogged(key);
}
}  // namespace

void NAVO_UI_Manager::RecordFirstReturnToOrigin() { FirstUse("ReturnToOrigin", "Game_First_ReturnToOrigin"); }
void NAVO_UI_Manager::RecordFirstCarPositionReset() { FirstUse("CarPositionReset", "Game_First_CarPositionReset"); }
void NAVO_UI_Manager::RecordFirstClearCrime() { FirstUse("FirstClearCrime", "Game_First_ClearCrime"); }

// ---- adverts and rewards ----

void NAVO_UI_Manager::RestartAdRoutine() {
  if (adRoutine.id) StopRoutine(adRoutine);
  adPrompting_ = false;
  SetActive(promptPanel, false);
  adRoutine = StartRoutine(ShowAdRoutine());
}

void NAVO_UI_Manager::ResetAdInterval() {
  adInterval = kAdWaitSeconds;
  RestartAdRoutine();
  engine::Log::InfoText("Ad interval reset to 30 seconds.");
}

engine::Routine NAVO_UI_Manager::ShowAdRoutine() {
  for (;;) {
    // Waits here for as long as a task runs, checking once per frame. A missing manager counts as
    // no task.
    for (;;) {
      NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
      if (!gm || !gm->isTaskRunning) break;
      co_await engine::NextFrame();
    }
    adInterval = kAdWaitSeconds;
    co_await engine::WaitForSeconds(kAdWaitSeconds);
    SetActive(promptPanel, true);
    adPrompting_ = true;
    float remaining = promptDuration;
    // The task flag is tested on each pass. A task that began during the long wait above is caught
    // on the first pass, and the prompt is hidden again before the routine yields.
    while (remaining > 0) {
      NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
      if (gm && gm->isTaskRunning) {
        // A task took over: the next cycle starts when it ends.
        SetActive(promptPanel, false);
        adPrompting_ = false;
        // The handle is emptied because the routine is ending by itself, so RestartAdRoutine will
        // not try to stop it. EndTask starts the next one.
        adRoutine = {};
        co_return;
      }
      // The remaining time is rounded up, so 2.3 seconds left reads "3s" and the text does not
      // show 0 while time remains.
      SetText(promptText, "Play the AD after " + std::to_string(static_cast<int>(std::ceil(remaining))) +
                              "s and you will get 500!");
      remaining -= engine::Time::deltaTime();
      co_await engine::NextFrame();
    }
    SetActive(promptPanel, false);
    adPrompting_ = false;
    // The callback holds a reference and not a plain this, because the advert may close after the
    // HUD is gone; then nothing is paid. When it does run, OnTimedAdClosed restarts the routine,
    // so the next wait is counted from the closing of the advert.
    NAVO_Adverts::PlayInterstitialAds([self = engine::Ref<NAVO_UI_Manager>(this)] {
      if (NAVO_UI_Manager* hud = self.get()) hud->OnTimedAdClosed();
    });
  }
}

void NAVO_UI_Manager::OnTimedAdClosed() {
  NAVO::ChangeMoney(kTimedAdReward);
  NAVO_UI_Informer::Show("\nRewarded: $ " + std::to_string(kTimedAdReward) + "!");
  ResetAdInterval();
  TimeADAnalysis(timedAdCount, "Game_TimedAds", "Game_TimedAds");
}

// Counts each closed advert but reports only the 1st, 2nd, 3rd, 5th and 10th, so the 4th is stored
// without an event and the 5th sends the prefix followed by "_5". The count is passed by
// reference, so the caller's field moves with the stored one.
void NAVO_UI_Manager::TimeADAnalysis(int& count, const std::string& key, const std::string& eventPrefix) {
  count += 1;
  engine::KeyValueStore::Shared().SetInt(key, count);
  if (count == 1 || count == 2 || count == 3 || count == 5 || count == 10)
    NAVO_Analytics::LogToBoth(eventPrefix + "_" + std::to_string(count));
}

// Repairs whichever player is current when the advert ends, not the one stored by PlayerWrecked.
// The task list is told even if no player was found.
void NAVO_UI_Manager::OnClickADNewRevive() {
  NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<NAVO_UI_Manager>(this)] {
        NAVO_UI_Manager* hud = self.get();
        if (!hud) return;
        NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
        if (NAVO_Player* p = gm ? gm->player.get() : nullptr) {
          RepairWhole(p->CarController());
          p->damage = 0;
        }
        hud->ResetAdInterval();
        TellTaskList("OnRepairCarCompleted");
      },
      "6");
}

// The stored figure is the amount of money shown beside the offer and not a number of adverts
// watched. Until one is stored, kDefaultAdCoin applies.
int NAVO_UI_Manager::GetWatchAdCountAddCoin() const {
  return engine::KeyValueStore::Shared().GetInt("AddCoin1", kDefaultAdCoin);
}

void NAVO_UI_Manager::SetHasWatchADAddCoin(int num) {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.SetInt("AddCoin1", num);
  store.Save();
}

void NAVO_UI_Manager::OnClickAddCoin() {
  NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<NAVO_UI_Manager>(this)] {
        NAVO_UI_Manager* hud = self.get();
        if (!hud) return;
        const int a = hud->GetWatchAdCountAddCoin();
        NAVO::ChangeMoney(static_cast<int>(a * 1.5));
        SetText(hud->ADCoinText, "+" + std::to_string(a));
        hud->ResetAdInterval();
      },
      "10");
}

void NAVO_UI_Manager::OnClickAdFree() {
  NAVO_Adverts::PlayRewardAds(
      [self = engine::Ref<NAVO_UI_Manager>(this)] {
        NAVO_UI_Manager* hud = self.get();
        if (!hud) return;
        NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
        if (NAVO_Player* p = gm ? gm->player.get() : nullptr) p->ReleaseFelony();
        hud->ResetAdInterval();
        hud->RecordFirstClearCrime();
      },
      "8");
}

// Takes two presses when empty: the first plays an advert that stores one charge, the second burns
// it. Presses outside the countdown and the running game are ignored, so a charge cannot be spent
// before or after play.
void NAVO_UI_Manager::OnClickNosGas() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm || (gm->gameState != NAVO_GameplayManager::GameState::Started &&
              gm->gameState != NAVO_GameplayManager::GameState::Countdown))
    return;
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The charge is checked before the car, so a player with none is offered the advert even in a
  // car without nitrous, and the charge earned waits in the store.
  if (store.GetInt("NosCount", 0) <= 0) {
    NAVO_Adverts::PlayRewardAds(
        [self = engine::Ref<NAVO_UI_Manager>(this)] {
          NAVO_UI_Manager* hud = self.get();
          if (!hud) return;
          engine::KeyValueStore::Shared().SetInt("NosCount", 1);
          hud->RefreshNos();
          hud->ResetAdInterval();
        },
        "5");
    return;
  }
  VEKO_Nos* nos = PlayerNos();
  if (!nos) {
    // The charge stays stored for a car that can burn it.
    engine::Log::InfoText("NAVO_UI_Manager: the player car has no nitrous; the charge is kept.");
    return;
  }
  if (nosActive) return;  // one burst at a time; a second press would spend the next charge for nothing
  nosActive = true;
  nos->nosInUse = true;
  // The stored charge is cleared without calling RefreshNos, which would hide the gauge at once.
  // It stays visible to run down, and LateUpdate refreshes it when the burst ends.
  store.SetInt("NosCount", 0);
  TellTaskList("OnUserNitrogentCompleted");
  NAVO_Analytics::LogToBoth("Game_UseNitrogenTimes");
}

// Depends on child order in the scene: child 0 of NosBgObj is the gauge and child 1 of NosGasBtn
// is the badge. Exactly one of the two is switched on, the gauge with a charge in store and the
// badge without.
void NAVO_UI_Manager::RefreshNos() {
  const int c = engine::KeyValueStore::Shared().GetInt("NosCount", 0);
  if (engine::SceneObject* gauge = Child(NosBgObj.get(), 0)) {
    gauge->SetActive(c > 0);
    if (engine::Image* fill = gauge->GetComponent<engine::Image>()) fill->SetFillAmount(c > 0 ? 1 : 0);
  }
  if (engine::SceneObject* badge = Child(NosGasBtn.get(), 1)) badge->SetActive(c <= 0);
}

// ---- offers ----

bool NAVO_UI_Manager::AnyBlockingPanelShown() const {
  for (const ObjectRef* o : {&WinPanel, &FailPanel, &MarkerRewardCarPanel, &AskAcceptInfo, &TaskInfoPanel,
                             &wreckedLabel, &bustedLabel, &optionsPanel})
    if (Shown(*o)) return true;
  return false;
}

namespace {
bool MissionRuns() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  return gm && gm->OnMission();
}
}  // namespace

// Also called once by the delayed Invoke from Awake, outside the alternation, so it makes its own
// checks and does not rely on the caller. A blocked offer is dropped, not queued.
void NAVO_UI_Manager::ShowMarkerRewardCarPanel() {
  if (MissionRuns() || AnyBlockingPanelShown()) return;
  SetActive(MarkerRewardCarPanel, true);
}

void NAVO_UI_Manager::ShowAskAcceptInfo() {
  if (MissionRuns() || AnyBlockingPanelShown()) return;
  SetActive(AskAcceptInfo, true);
}

void NAVO_UI_Manager::TogglePanels() {
  if (showRewardCarNext)
    ShowMarkerRewardCarPanel();
  else
    ShowAskAcceptInfo();
  // Flips even when the offer was held back, so a blocked panel loses its turn and the other one
  // comes up after the next interval.
  showRewardCarNext = !showRewardCarNext;
}

engine::Routine NAVO_UI_Manager::TogglePanelsRoutine() {
  for (;;) {
    while (taskRunning) co_await engine::NextFrame();
    // The wait comes before the toggle, so the first alternating offer appears one full interval
    // after the HUD wakes.
    co_await engine::WaitForSeconds(togglePanelsInterval);
    TogglePanels();
  }
}
