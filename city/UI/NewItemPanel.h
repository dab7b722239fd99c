#pragma once
// The panel after a won mission that pays a reward: a new-car bar that grows by half per win (or per extra
// advert) and at full offers a car the player does not own; closing it opens the win panel with the reward.
#include <memory>
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NewItemPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(NewItemPanel, ANAVO_Component)

  static constexpr const char* kProgressKey = "NewItemProgress";
  static constexpr const char* kPreviousKey = "PreviousProgress";
  static constexpr float kStep = 50;          ///< percent per rewarded win or extra advert
  static constexpr float kStepDelay = 0.5f;   ///< s of game time before the bar moves
  static constexpr const char* kAddMorePlacement = "0";

  engine::Ref<engine::SceneObject> ItemObj;      ///< the progress view
  engine::Ref<engine::Image> ItemFill;           ///< the bar
  engine::Ref<engine::Text> ItemProgress;        ///< the percentage
  engine::Ref<engine::SceneObject> RewardObj;    ///< the reward view
  engine::Ref<engine::Image> RewardIcon;         ///< the offered car's picture
  engine::Ref<engine::SceneObject> BtnAddMore;   ///< more progress for an advert
  engine::Ref<engine::SceneObject> BtnGetCar;    ///< the car for an advert
  float animationSpeed = 50;                     ///< percent per second
  // The win panel the reward goes on to; when unset, the scene's first WinPanel.
  engine::Ref<engine::SceneObject> winPanel;

  CD_FIELDS(ItemObj, ItemFill, ItemProgress, RewardObj, RewardIcon, BtnAddMore, BtnGetCar, animationSpeed, winPanel)

  int rewardVehicleIndex = -1;
  std::vector<int> unownedVehicles;
  float shownProgress = 0;
  float targetProgress = 0;
  float previousProgress = 0;
  int rewardAmount = 0;  ///< the mission's reward money, not yet paid

  // The gameplay manager hands over the reward of the won mission before it shows the panel.
  void SetData(int Total) { rewardAmount = Total; }
  // The reward still to pay, which is then no longer pending: whoever pays it takes it, so it is paid once.
  int TakeReward();

  void OnClickAddProgress();
  void OnClickGetCar();
  void OnClickClose();

  CD_METHODS(OnClickAddProgress, OnClickGetCar, OnClickClose, SetData)

  engine::Routine SetProgress(float pr);
  void UpdateUI();
  void CheckRewardState();
  void GetCarIndex();

  // "12%" for 12.5 and "14%" for 13.5: halves go to the even neighbour.
  static std::string PercentText(float progress);

  void OnEnable() override;
  void Update() override;

 private:
  void AddProgress(float pr);
  void OpenWinPanel(int reward);
};
