/*
 * Keeps groups of money-paying tasks and stores their progress and claims in the key-value store.
 * Static entry points forward game events to the live instance, which raises a saved counter and
 * checks the listed tasks against it; play time is checked from Update instead. ClaimTaskReward
 * pays, puts another task in the list and may raise the level. currentTasks_ holds pointers into
 * the task vectors of taskGroups_, so those vectors must not be rebuilt or resized while the list
 * is in use.
 */
#include "game/Scripts/TaskManager.h"

#include <algorithm>
#include <charconv>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(TaskManager)

engine::Ref<TaskManager> TaskManager::instance;
engine::Event<> TaskManager::OnTaskProgressChanged;

namespace {

constexpr const char* kLevelKey = "CurrentTaskLevel";
constexpr const char* kClaimedSuffix = "_claimed";
// Paired by position with the rewards below, and the position is also the level: level 0 asks for
// 1 and pays 500, level 4 asks for 5 and pays 1500.
const std::vector<int> kRequirements = {1, 2, 3, 4, 5};
const std::vector<int> kRewards = {500, 700, 900, 1200, 1500};

engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }

// Stored counts are never negative; a damaged value counts from 0.
int StoredCount(const std::string& key) {
  const int v = Store().GetInt(key, 0);
  if (v >= 0) return v;
  engine::Log::Warning("TaskManager: stored {} = {} is negative; counting from 0", key, v);
  return 0;
}

// The number N of a description once both words are taken out, as the task's text states it.
bool ParseNumber(const std::string& description, std::string_view word, std::string_view unit, int& n) {
  std::string rest = description;
  // Only the first occurrence of each word is erased, and a word that is absent is skipped. A
  // description made of the word, "3" and "times" leaves "3" between blanks, which the trimming
  // below removes.
  for (std::string_view w : {word, unit}) {
    const size_t at = rest.find(w);
    if (at != std::string::npos) rest.erase(at, w.size());
  }
  const size_t first = rest.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = rest.find_last_not_of(" \t");
  const char* begin = rest.data() + first;
  const char* end = rest.data() + last + 1;
  auto [ptr, ec] = std::from_chars(begin, end, n);
  // The number must fill the whole remainder: "3" passes, while "3 x" parses a 3 but fails because
  // ptr stops early.
  return ec == std::errc() && ptr == end;
}

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void LogProgress(const TaskInfo& t, int progress) {
  engine::Log::Info("Task Progress Updated: {} - Current Progress: {}/{}", t.description, progress, t.requirement);
}

}  // namespace

// ---- intake from callers that may run before or after the list exists ----

void TaskManager::TaskEntered() {
  // With no live instance the event is dropped, not queued, and no counter moves. The other entry
  // points do the same.
  if (TaskManager* t = instance.get()) t->OnTaskEntered();
}
void TaskManager::TaskCompleted() {
  if (TaskManager* t = instance.get()) t->OnTaskCompleted();
}
void TaskManager::UnLockCarCompleted() {
  if (TaskManager* t = instance.get()) t->OnUnLockCarCompleted();
}
void TaskManager::RepairCarCompleted() {
  if (TaskManager* t = instance.get()) t->OnRepairCarCompleted();
}
void TaskManager::UserNitrogentCompleted() {
  if (TaskManager* t = instance.get()) t->OnUserNitrogentCompleted();
}
void TaskManager::CityArrival() {
  if (TaskManager* t = instance.get()) t->CheckCityArrival();
}

// ---- life ----

void TaskManager::Awake() {
  // A second manager destroys its own object and returns before it touches the instance or sets
  // initialized_, so the first one keeps its state.
  if (TaskManager* first = instance.get(); first && first != this) {
    // Outside a frame the world deletes at once, under the activation that is still running; wait a frame.
    world().Destroy(&sceneObject(), world().inFrame() ? 0.0f : 1e-6f);
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(sceneObject());
  InitializeTaskGroups();
  // The order matters: LoadTaskProgress ends by building the current list, which needs the groups
  // and the level in place.
  LoadCurrentTaskLevel();
  LoadTaskProgress();
  taskEntryCount_ = StoredCount("TaskEntryCount");
  taskCompletionCount_ = StoredCount("TaskCompletionCount");
  repairCarCount_ = StoredCount("RepairCarCount");
  userNitrogentCount_ = StoredCount("UserNitrogentCount");
  unlockCarCount_ = StoredCount("UnlockCarCount");
  initialized_ = true;
}

void TaskManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the first manager.
  if (instance.get() == this) instance.Reset();
}

void TaskManager::Update() {
  if (!initialized_) return;
  if (world().activeScene().name() == kExploreScene) {
    NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
    // Time counts only in the explore scene, with a gameplay manager present and no mission
    // running. Awake does not restore gameTime_ from the store.
    if (gm && !gm->OnMission()) gameTime_ += engine::Time::deltaTime();
  }
  CheckGameTimeTasks();
}

// ---- groups and store ----

void TaskManager::InitializeTaskGroups() {
  // Clearing leaves the pointers in currentTasks_ dangling, so GenerateTwoTasks has to run before
  // the list is read again; Awake does that through LoadTaskProgress.
  taskGroups_.clear();
  taskGroups_.reserve(7);
  AddTaskGroup(kExploreGroup, kRequirements, kRewards, "min");
  AddTaskGroup(kEntryGroup, kRequirements, kRewards, "times");
  AddTaskGroup(kUnlockGroup, kRequirements, kRewards, "times");
  AddTaskGroup(kRepairGroup, kRequirements, kRewards, "times");
  AddTaskGroup(kCompletionGroup, kRequirements, kRewards, "times");
  AddTaskGroup(kNitroGroup, kRequirements, kRewards, "times");
  // A single task outside the level scheme: the level code skips this group by name and fetches
  // its task through CityTask.
  AddTaskGroup(kCityGroup, {1}, {kCityReward}, "times");
}

void TaskManager::AddTaskGroup(const std::string& taskName, const std::vector<int>& requirements,
                               const std::vector<int>& rewards, const char* unit) {
  std::vector<TaskInfo> tasks;
  // If the two lists differ in length, the surplus entries of the longer one are ignored.
  const size_t n = std::min(requirements.size(), rewards.size());
  for (size_t i = 0; i < n; ++i) {
    TaskInfo t;
    // This text is the progress map's key, the store key and the input of ParseNumber. Changing
    // the wording detaches progress already saved under the old text.
    t.description = taskName + " " + std::to_string(requirements[i]) + " " + unit;
    t.requirement = requirements[i];
    t.reward = rewards[i];
    // An entry that already exists keeps its progress.
    taskProgress_.try_emplace(t.description, 0);
    tasks.push_back(std::move(t));
  }
  taskGroups_.emplace_back(taskName, std::move(tasks));
}

void TaskManager::LoadCurrentTaskLevel() { currentTaskLevel_ = StoredCount(kLevelKey); }

void TaskManager::SaveCurrentTaskLevel() {
  Store().SetInt(kLevelKey, currentTaskLevel_);
  Store().Save();
}

void TaskManager::LoadTaskProgress() {
  // One line per task at every start: kept out of the console below debug level.
  for (auto& [name, tasks] : taskGroups_)
    for (TaskInfo& t : tasks) {
      if (Store().HasKey(t.description)) {
        Progress(t.description) = StoredCount(t.description);
        t.isRewardClaimed = Store().GetInt(t.description + kClaimedSuffix, 0) == 1;
        engine::Log::Debug("Loaded Task Progress: {} - Progress: {}, Claimed: {}", t.description,
                           Progress(t.description), t.isRewardClaimed ? "True" : "False");
      } else {
        Progress(t.description) = 0;
        t.isRewardClaimed = false;
        engine::Log::Write(engine::LogLevel::Debug,
                           "Initialized Task Progress: " + t.description + " - Progress: 0, Claimed: false");
      }
    }
  GenerateTwoTasks();
}

void TaskManager::SaveTaskProgress(const std::string& taskDescription, int progress, bool isRewardClaimed) {
  // The map and the store are written together so that they agree. The flag in TaskInfo is left to
  // the caller, as ClaimTaskReward shows.
  Progress(taskDescription) = progress;
  Store().SetInt(taskDescription, progress);
  Store().SetInt(taskDescription + kClaimedSuffix, isRewardClaimed ? 1 : 0);
  Store().Save();
}

// ---- the current list ----

bool TaskManager::Listed(const TaskInfo* task) const {
  return std::find(currentTasks_.begin(), currentTasks_.end(), task) != currentTasks_.end();
}

bool TaskManager::Done(const TaskInfo& task) const {
  auto it = taskProgress_.find(task.description);
  // Both conditions are needed: a task that is finished but unclaimed is not done, so
  // GenerateTwoTasks lists it again after a restart and its reward can still be claimed.
  return it != taskProgress_.end() && it->second >= task.requirement && task.isRewardClaimed;
}

TaskInfo* TaskManager::CityTask() {
  for (auto& [name, tasks] : taskGroups_)
    if (name == kCityGroup && !tasks.empty()) return &tasks.front();
  return nullptr;
}

const TaskManager::Group* TaskManager::FindGroup(std::string_view name) const {
  for (const Group& g : taskGroups_)
    if (g.first == name) return &g;
  return nullptr;
}

// Despite the name, this lists up to one task from each group other than the city one, at the
// current level, so as many as six, plus the city task when the level is complete.
void TaskManager::GenerateTwoTasks() {
  currentTasks_.clear();
  // StoredCount rules out negatives, so the cast cannot wrap to a huge index.
  const size_t level = static_cast<size_t>(currentTaskLevel_);
  for (auto& [name, tasks] : taskGroups_) {
    if (name == kCityGroup || level >= tasks.size()) continue;
    if (!Done(tasks[level])) currentTasks_.push_back(&tasks[level]);
  }
  if (IsCurrentTaskLevelComplete())
    if (TaskInfo* city = CityTask(); city && !Done(*city)) currentTasks_.push_back(city);
  OnTaskProgressChanged.Raise();
}

// Looks at progress and not at claims, so a level can be complete while rewards are still waiting.
bool TaskManager::IsCurrentTaskLevelComplete() const {
  const size_t level = static_cast<size_t>(currentTaskLevel_);
  for (const auto& [name, tasks] : taskGroups_) {
    if (name == kCityGroup || level >= tasks.size()) continue;
    if (GetTaskProgress(tasks[level].description) < tasks[level].requirement) return false;
  }
  // Also reached when the level lies past the end of the groups, such as level 5 with five tasks
  // each, because then nothing is compared.
  return true;
}

void TaskManager::GenerateNewTask() {
  TaskInfo* city = CityTask();
  // The city task goes ahead of the random draw, but only while it is neither done nor listed;
  // otherwise control falls through to the draw.
  if (IsCurrentTaskLevelComplete() && city && !Done(*city) && !Listed(city)) {
    currentTasks_.push_back(city);
    engine::Log::InfoText("Added City Task: " + city->description);
    return;
  }
  std::vector<TaskInfo*> candidates;
  for (auto& [name, tasks] : taskGroups_) {
    if (name == kCityGroup) continue;
    // A group with a task in the list is passed over, so the draw never adds a second one from it.
    // The tasks of a free group are candidates at every level, not just the current one.
    const bool groupListed = std::any_of(currentTasks_.begin(), currentTasks_.end(),
                                         [&](const TaskInfo* t) { return GetTaskType(t->description) == name; });
    if (groupListed) continue;
    for (TaskInfo& t : tasks)
      if (!Done(t) && !Listed(&t)) candidates.push_back(&t);
  }
  // The caller has already removed the claimed task, so in this case the list ends up one shorter.
  if (candidates.empty()) {
    engine::Log::ErrorText("No available tasks to generate.");
    return;
  }
  TaskInfo* pick =
      candidates[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(candidates.size())))];
  currentTasks_.push_back(pick);
  engine::Log::InfoText("Added Task: " + pick->description);
}

// ---- counting ----

void TaskManager::Count(int& counter, const char* key) {
  ++counter;
  Store().SetInt(key, counter);
  Store().Save();
}

void TaskManager::OnTaskEntered() {
  if (!initialized_) return;
  Count(taskEntryCount_, "TaskEntryCount");
  CheckTaskEntryTasks();
}
void TaskManager::OnTaskCompleted() {
  if (!initialized_) return;
  Count(taskCompletionCount_, "TaskCompletionCount");
  CheckTaskCompletionTasks();
}
void TaskManager::OnUnLockCarCompleted() {
  if (!initialized_) return;
  Count(unlockCarCount_, "UnlockCarCount");
  CheckUnLockCarTasks();
}
void TaskManager::OnRepairCarCompleted() {
  if (!initialized_) return;
  Count(repairCarCount_, "RepairCarCount");
  CheckRepairCarTasks();
}
void TaskManager::OnUserNitrogentCompleted() {
  if (!initialized_) return;
  Count(userNitrogentCount_, "UserNitrogentCount");
  CheckUserNitrogentTasks();
}

void TaskManager::CheckCountedTasks(const char* word, int counter) {
  // By index: a handler of the event may read the list, and the list must not move under us.
  for (size_t i = 0; i < currentTasks_.size(); ++i) {
    TaskInfo& t = *currentTasks_[i];
    // The word selects the group by substring, and "times" keeps out the tasks measured in
    // minutes.
    if (!Contains(t.description, word) || !Contains(t.description, "times")) continue;
    int n = 0;
    if (!ParseNumber(t.description, word, "times", n)) continue;
    int& progress = Progress(t.description);
    // Progress moves only once the saved counter has reached the number in the description, and it
    // stops at the requirement. For a "1 times" task the first event brings the counter to 1 and
    // progress to 1; later events change nothing.
    if (counter < n || progress >= t.requirement) continue;
    ++progress;
    LogProgress(t, progress);
    SaveTaskProgress(t.description, progress, false);
    OnTaskProgressChanged.Raise();
  }
}

void TaskManager::CheckGameTimeTasks() {
  for (size_t i = 0; i < currentTasks_.size(); ++i) {
    TaskInfo& t = *currentTasks_[i];
    if (!Contains(t.description, kExploreGroup) || !Contains(t.description, "min")) continue;
    int n = 0;
    if (!ParseNumber(t.description, kExploreGroup, "min", n)) continue;
    // Minutes become seconds: a "2 min" task needs 120, so at 45 seconds of play 75 remain and the
    // task waits.
    if (static_cast<float>(n) * 60.0f - gameTime_ > 0) {
      OnTaskProgressChanged.Raise();  // the rows' countdown refreshes
      continue;
    }
    int& progress = Progress(t.description);
    if (progress >= t.requirement) continue;
    // One step per call: once 180 seconds are reached, a "3 min" task goes from 0 to 3 over three
    // calls from Update, and then the check above skips it.
    ++progress;
    LogProgress(t, progress);
    SaveTaskProgress(t.description, progress, false);
    if (progress >= t.requirement) {
      t.isRewardClaimed = false;
      engine::Log::InfoText("Task Fully Completed: " + t.description + ". Waiting for reward claim.");
    }
    OnTaskProgressChanged.Raise();
  }
}

void TaskManager::CheckCityArrival() {
  if (!initialized_) return;
  for (size_t i = 0; i < currentTasks_.size(); ++i) {
    TaskInfo& t = *currentTasks_[i];
    // An arrival counts only while the city task is in the list. There is no cap here;
    // ClaimTaskReward accepts any progress at or above the requirement.
    if (!Contains(t.description, kCityGroup)) continue;
    int& progress = Progress(t.description);
    ++progress;
    LogProgress(t, progress);
    SaveTaskProgress(t.description, progress, false);
    OnTaskProgressChanged.Raise();
  }
}

// ---- reading and claiming ----

void TaskManager::ClaimTaskReward(int taskIndex) {
  const int count = static_cast<int>(currentTasks_.size());
  // The index is a position in the current list, and positions shift with each claim: claiming 0
  // in [A, B, C] leaves [B, C], with any new task added at the end.
  if (taskIndex < 0 || taskIndex >= count) {
    engine::Log::Error("Invalid task index: {}. Current tasks count: {}", taskIndex, count);
    return;
  }
  // This refers to the task inside its group, not to the list slot, so it stays valid after the
  // erase below and can still be logged at the end.
  TaskInfo& t = *currentTasks_[static_cast<size_t>(taskIndex)];
  const int progress = Progress(t.description);
  if (progress < t.requirement || t.isRewardClaimed) {
    engine::Log::Warning("Task is not ready for reward claim: {}. Progress: {}/{}, Claimed: {}", t.description,
                         progress, t.requirement, t.isRewardClaimed ? "True" : "False");
    return;
  }
  NAVO_UI_Informer::Show("\nRewarded: $ " + std::to_string(t.reward) + "!");
  NAVO::ChangeMoney(t.reward);
  // Set before GenerateNewTask runs, because Done reads this flag and would otherwise leave the
  // task just paid among the candidates.
  t.isRewardClaimed = true;
  SaveTaskProgress(t.description, progress, true);
  // Must come before GenerateNewTask, which skips groups that still have a listed task.
  currentTasks_.erase(currentTasks_.begin() + taskIndex);
  GenerateNewTask();
  // Tested after the new task is chosen, so the city task is offered on the level just completed.
  // One claim raises the level by at most one.
  if (IsCurrentTaskLevelComplete()) {
    const int old = currentTaskLevel_;
    ++currentTaskLevel_;
    SaveCurrentTaskLevel();
    engine::Log::Info("All tasks at level {} completed. Moving to level {}", old, currentTaskLevel_);
  }
  OnTaskProgressChanged.Raise();
  engine::Log::InfoText("Task reward claimed: " + t.description);
}

bool TaskManager::IsTaskCompleted(std::string_view taskDescription) const {
  auto it = taskProgress_.find(std::string(taskDescription));
  if (it == taskProgress_.end()) return false;
  const Group* g = FindGroup(GetTaskType(taskDescription));
  const int index = GetTaskIndex(taskDescription);
  if (!g || index < 0) return false;
  // Compares progress only, so unlike Done it is true before the reward is claimed. Unknown
  // descriptions have already returned false.
  return it->second >= g->second[static_cast<size_t>(index)].requirement;
}

int TaskManager::GetTaskProgress(std::string_view taskDescription) const {
  auto it = taskProgress_.find(std::string(taskDescription));
  // -1 marks an unknown description, which keeps it apart from a known task at 0.
  return it == taskProgress_.end() ? -1 : it->second;
}

std::string TaskManager::GetTaskType(std::string_view taskDescription) const {
  // Needs the full description to match exactly; a group name alone finds nothing and gives an
  // empty string.
  for (const auto& [name, tasks] : taskGroups_)
    for (const TaskInfo& t : tasks)
      if (t.description == taskDescription) return name;
  return {};
}

int TaskManager::GetTaskIndex(std::string_view taskDescription) const {
  // The result is the position within the task's own group, the same number the level uses, and
  // not a position in the current list.
  for (const auto& [name, tasks] : taskGroups_)
    for (size_t i = 0; i < tasks.size(); ++i)
      if (tasks[i].description == taskDescription) return static_cast<int>(i);
  return -1;
}

std::string TaskManager::GetTaskTypeByIndex(int index) const {
  // Follows the order in which InitializeTaskGroups adds the groups; an index outside it gives an
  // empty string.
  if (index < 0 || index >= static_cast<int>(taskGroups_.size())) return {};
  return taskGroups_[static_cast<size_t>(index)].first;
}
