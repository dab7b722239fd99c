#pragma once
// The player's task list: goals graded by level, counted from game events and paid in cash when claimed.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// One task; created by AddTaskGroup and alive for the whole run.
struct TaskInfo {
  std::string description;  ///< the task's text; also its progress key in the store
  std::string key;          ///< unused
  int requirement = 0;      ///< progress steps needed
  int reward = 0;           ///< cash paid on claim
  bool isRewardClaimed = false;
};

class TaskManager : public engine::Component {
 public:
  CD_COMPONENT(TaskManager, engine::Component)

  static constexpr const char* kExploreGroup = "Explore the world in";
  static constexpr const char* kEntryGroup = "Entered the TASK";
  static constexpr const char* kUnlockGroup = "Unlock cars";
  static constexpr const char* kRepairGroup = "Repair car";
  static constexpr const char* kCompletionGroup = "TASK completed";
  static constexpr const char* kNitroGroup = "Nitrogen acceleration";
  static constexpr const char* kCityGroup = "Going to another city";
  static constexpr const char* kExploreScene = "Gameplay_night";
  static constexpr int kCityReward = 2000;

  // The one task list of the run; reads empty before it woke and after it went.
  static engine::Ref<TaskManager> instance;
  // Raised after progress or the current list changes.
  static engine::Event<> OnTaskProgressChanged;

  // Event intake. Static so that every caller is safe before the list exists: the event is then dropped.
  static void TaskEntered();
  static void TaskCompleted();
  static void UnLockCarCompleted();
  static void RepairCarCompleted();
  static void UserNitrogentCompleted();
  static void CityArrival();

  void OnTaskEntered();
  void OnTaskCompleted();
  void OnUnLockCarCompleted();
  void OnRepairCarCompleted();
  void OnUserNitrogentCompleted();
  void CheckCityArrival();

  CD_METHODS(OnTaskEntered, OnTaskCompleted, OnUnLockCarCompleted, OnRepairCarCompleted, OnUserNitrogentCompleted,
             CheckCityArrival)

  const std::vector<TaskInfo*>& currentTasks() const { return currentTasks_; }
  float GameTime() const { return gameTime_; }
  int currentTaskLevel() const { return currentTaskLevel_; }

  void ClaimTaskReward(int taskIndex);
  bool IsTaskCompleted(std::string_view taskDescription) const;
  int GetTaskProgress(std::string_view taskDescription) const;
  // Group name holding the description, or empty.
  std::string GetTaskType(std::string_view taskDescription) const;
  int GetTaskIndex(std::string_view taskDescription) const;
  // Group name at that position in group order, or empty.
  std::string GetTaskTypeByIndex(int index) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  using Group = std::pair<std::string, std::vector<TaskInfo>>;

  void InitializeTaskGroups();
  void AddTaskGroup(const std::string& taskName, const std::vector<int>& requirements, const std::vector<int>& rewards,
                    const char* unit);
  void LoadCurrentTaskLevel();
  void SaveCurrentTaskLevel();
  void LoadTaskProgress();
  void SaveTaskProgress(const std::string& taskDescription, int progress, bool isRewardClaimed);
  void GenerateTwoTasks();
  void GenerateNewTask();
  bool IsCurrentTaskLevelComplete() const;
  bool IsCurrentTaskLevelCompleteExceptCityTask() const { return IsCurrentTaskLevelComplete(); }
  void CheckGameTimeTasks();
  void CheckTaskEntryTasks() { CheckCountedTasks(kEntryGroup, taskEntryCount_); }
  void CheckTaskCompletionTasks() { CheckCountedTasks(kCompletionGroup, taskCompletionCount_); }
  void CheckUnLockCarTasks() { CheckCountedTasks(kUnlockGroup, unlockCarCount_); }
  void CheckRepairCarTasks() { CheckCountedTasks(kRepairGroup, repairCarCount_); }
  void CheckUserNitrogentTasks() { CheckCountedTasks(kNitroGroup, userNitrogentCount_); }
  void CheckCountedTasks(const char* word, int counter);
  void Count(int& counter, const char* key);

  int& Progress(const std::string& description) { return taskProgress_[description]; }
  bool Listed(const TaskInfo* task) const;
  bool Done(const TaskInfo& task) const;
  TaskInfo* CityTask();
  const Group* FindGroup(std::string_view name) const;

  std::vector<Group> taskGroups_;  // insertion order is the group order
  std::vector<TaskInfo*> currentTasks_;
  std::unordered_map<std::string, int> taskProgress_;
  int currentTaskLevel_ = 0;
  float gameTime_ = 0;  ///< s of free driving since the program started; never stored
  int taskEntryCount_ = 0, taskCompletionCount_ = 0, repairCarCount_ = 0, userNitrogentCount_ = 0, unlockCarCount_ = 0;
  bool initialized_ = false;
};
