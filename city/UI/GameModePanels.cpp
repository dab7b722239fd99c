/*
 * Opens the mode selector on mission and plays a timed opponent search. In MatchPanel the
 * countdown runs in Update until a random draw ends it; the versus view then shows for 1.5 s
 * before StartGame stores a random mode.
 */
#include "city/UI/GameModePanels.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(SelectGameModePanel)
CD_REGISTER(MatchPanel)

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}

// Scales the button and shows or hides its second child (the selection frame).
void Mark(const engine::Ref<engine::Button>& b, bool selected) {
  engine::Button* button = b.get();
  if (!button) return;
  engine::SceneObject& o = button->sceneObject();
  const float s = selected ? 1.2f : 1.0f;
  o.transform().SetLocalScale({s, s, s});
  if (o.children().size() > 1) o.children()[1]->SetActive(selected);
}

}  // namespace

void SelectGameModePanel::OnEnable() {
  OnClickMisssion();
  // The stored level counts from 0, so a new profile reads 1.
  if (engine::Text* t = LevelText.get())
    t->text = std::to_string(engine::KeyValueStore::Shared().GetInt("Level", 0) + 1);
}

void SelectGameModePanel::OnClickMisssion() {
  Mark(MissionBtn, true);
  Mark(RacingBtn, false);
  selectedMode = 0;
}

void SelectGameModePanel::StartGame() {
  if (selectedMode != 0) SetActive(MatchPanel, true);
}

void MatchPanel::OnEnable() {
  SetActive(PKDIObj, true);
  Invoke("ShowLeidaObj", 0.5f, [this] { ShowLeidaObj(); });
}

void MatchPanel::ShowLeidaObj() {
  SetActive(LeidaObj, true);
  SetActive(MyInfoObj, true);
}

void MatchPanel::Update() {
  // Zero also marks a finished search, which keeps the steps below from running again.
  if (matchTime <= 0) return;
  matchTime -= engine::Time::deltaTime();
  if (engine::Text* t = PkTiem.get()) {
    char buf[32];
    // The floor at 0 keeps a last frame that overshoots from printing "-0s".
    std::snprintf(buf, sizeof buf, "%.0fs", static_cast<double>(std::fmax(matchTime, 0.0f)));
    t->text = buf;
  }
  // The limit, 0 to 6, is drawn anew each frame: with 5.5 s left only a 6 ends the search, with
  // 2.5 s left any draw from 3 up does. At 0 or below every draw ends it, so an opponent is always
  // found.
  if (matchTime <= static_cast<float>(engine::Random::Shared().Range(0, kLatestFind + 1))) {
    matchTime = 0;
    engine::Log::InfoText("MatchPanel: opponent found");
    SetActive(LeidaObj, false);
    SetActive(VSObj, true);
    SetActive(OtherInfoObj, true);
    Invoke("StartGame", 1.5f, [this] { StartGame(); });
  }
}

// Stores 0 or 1, drawn at random.
void MatchPanel::StartGame() { engine::KeyValueStore::Shared().SetInt("SelectedModeIndex", engine::Random::Shared().Range(0, 2)); }
