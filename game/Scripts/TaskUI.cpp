/*
 * Draws the first kRows entries of TaskManager's current list into rows cloned from a template,
 * and sends claim clicks back to it. Start subscribes UpdateUI to the static progress event, then
 * builds and fills the rows; each later raise of that event redraws them. Surplus rows are hidden,
 * not destroyed, so a row's position is also its task index.
 */
#include "game/Scripts/TaskUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/TaskManager.h"

CD_REGISTER(TaskUI)

namespace {

constexpr const char* kGreen = "<color=#3fff4d>";
constexpr const char* kEnd = "</color>";

// N of "Explore the world in N min".
bool ExploreMinutes(const std::string& description, int& n) {
  // Works on a copy: "Explore the world in 5 min" loses both phrases and leaves " 5 ", which is
  // trimmed and must parse to its end.
  std::string rest = description;
  for (std::string_view w : {std::string_view(TaskManager::kExploreGroup), std::string_view("min")}) {
    const size_t at = rest.find(w);
    if (at == std::string::npos) return false;
    rest.erase(at, w.size());
  }
  const size_t first = rest.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = rest.find_last_not_of(' ');
  auto [ptr, ec] = std::from_chars(rest.data() + first, rest.data() + last + 1, n);
  return ec == std::errc() && ptr == rest.data() + last + 1;
}

engine::Text* ChildText(engine::SceneObject& row, size_t index) {
  engine::SceneObject* c = row.child(index);
  return c ? c->GetComponent<engine::Text>() : nullptr;
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void TaskUI::Start() {
  subscription_ = TaskManager::OnTaskProgressChanged.Add(this, &TaskUI::UpdateUI);
  subscribed_ = true;
  InitializeUI();
}

void TaskUI::OnDestroy() {
  // The event is static and outlives this component, so a handler left behind would be called on a
  // destroyed object.
  if (subscribed_) TaskManager::OnTaskProgressChanged.Remove(subscription_);
  subscribed_ = false;
}

// Null when the panel, the template or the new object is missing; the loop in UpdateUI stops on it
// instead of retrying forever.
engine::SceneObject* TaskUI::MakeRow() {
  if (!taskPanel) return nullptr;
  auto tmpl = engine::Assets::Template(taskPrefab);
  if (!tmpl) return nullptr;
  engine::SceneObject* row = world().Instantiate(*tmpl, taskPanel.get());
  if (row) taskRows.emplace_back(row);
  return row;
}

void TaskUI::InitializeUI() {
  const TaskManager* tm = TaskManager::instance.get();
  const size_t n = tm ? tm->currentTasks().size() : 0;
  for (size_t i = 0; i < std::min<size_t>(n, kRows); ++i) MakeRow();
  UpdateUI();
}

void TaskUI::UpdateUI() {
  TaskManager* tm = TaskManager::instance.get();
  const size_t n = tm ? tm->currentTasks().size() : 0;
  const size_t shown = std::min<size_t>(n, kRows);
  // A list that grew after start-up gets its rows now, so rows can come back.
  while (taskRows.size() < shown && MakeRow()) {}
  for (size_t i = 0; i < taskRows.size(); ++i) {
    engine::SceneObject* row = taskRows[i].get();
    if (!row) continue;
    row->SetActive(i < shown);
    // Also covers a missing manager: shown is then 0, so tm is not dereferenced below.
    if (i >= shown) continue;
    const TaskInfo& task = *tm->currentTasks()[i];
    const int progress = tm->GetTaskProgress(task.description);
    if (engine::Image* bg = row->GetComponent<engine::Image>(); bg && i < Bgs.size()) bg->sprite = Bgs[i];

    engine::Button* button = row->GetComponentInChildren<engine::Button>(true);
    engine::Text* rewardLabel = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (task.description.find(TaskManager::kExploreGroup) == std::string::npos) {
      SetText(ChildText(*row, 0), task.description);
      SetText(ChildText(*row, 1), kGreen + std::string("(") + std::to_string(progress) + "/" +
                                      std::to_string(task.requirement) + ")" + kEnd);
      SetText(rewardLabel, std::to_string(task.reward));
    } else if (int minutes = 0; ExploreMinutes(task.description, minutes)) {
      // With 5 minutes required and 130 s driven, 300 - 130 leaves 170 s, shown as 02:50.
      float left = static_cast<float>(minutes) * 60.0f - tm->GameTime();
      // Game time restarts at 0 with the program, so a finished but unclaimed task is pinned to
      // 00:00 rather than counting down again.
      if (tm->IsTaskCompleted(task.description) && !task.isRewardClaimed) left = 0;
      SetText(ChildText(*row, 0), task.description);
      SetText(ChildText(*row, 1), kGreen + FormatTime(left) + kEnd);
      SetText(rewardLabel, std::to_string(task.reward));
    }

    if (button) {
      const bool claimable = tm->IsTaskCompleted(task.description) && !task.isRewardClaimed;
      button->SetInteractable(claimable);
      if (engine::Image* img = button->GetComponent<engine::Image>(); img && GetSprites.size() > (claimable ? 1u : 0u))
        img->sprite = GetSprites[claimable ? 1 : 0];
      // Each refresh adds a listener, so the old one goes first; otherwise one click would claim
      // several times.
      button->onClick.RemoveAllListeners();
      const int index = static_cast<int>(i);
      button->onClick.AddListener([index] {
        if (TaskManager* t = TaskManager::instance.get()) t->ClaimTaskReward(index);
      });
    }
  }
}

std::string TaskUI::FormatTime(float timeInSeconds) {
  // Non-finite input must not reach the int casts, which are undefined for it; negative time shows
  // as 00:00.
  const float t = std::isfinite(timeInSeconds) ? std::max(timeInSeconds, 0.0f) : 0.0f;
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}
