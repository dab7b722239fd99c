#pragma once
// The main menu's prize wheel: twelve 30-degree sectors, a spin paid by a stored free spin or a rewarded
// advert, a weighted draw, an ease onto the prize's sector, the payout and the reward popup.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Garage/Prize.h"

class TurntablePanel : public engine::Component {
 public:
  CD_COMPONENT(TurntablePanel, engine::Component)

  enum class State { None = 0, Start = 1, Prepared = 2, End = 3 };

  static constexpr const char* kPrizeCountKey = "prizeCount";
  static constexpr const char* kFirstSpinKey = "Game_First_SpinWheel";
  static constexpr const char* kAdPlacement = "7";
  static constexpr float kSectorDegrees = 30;
  static constexpr float kSpinSeconds = 3;

  std::vector<engine::Ref<Prize>> prizes;  ///< sector k is at the pointer while the angle is in (-30(k+1), -30k]
  int velocity = 3000;                     ///< full spin speed, degrees per second
  engine::Ref<engine::Transform> node;     ///< the rotating wheel
  engine::Ref<engine::Button> btnStart;
  std::vector<std::shared_ptr<engine::Sprite>> btnStartSprites;  ///< [0] no free spin stored, [1] at least one
  engine::Ref<engine::SceneObject> GetRewardPanel;               ///< popup: child 0 image, child 1 text

  CD_FIELDS(prizes, velocity, node, btnStart, btnStartSprites, GetRewardPanel)

  // Raised once when a spin has paid, with the prize index; the handlers are dropped after it fires.
  engine::Event<int> OnFinish;

  float targetAngle = 0;
  float currentAngle = 0;
  float spinTime = 0;
  int totalWeight = 0;

  // Draws r in [0, total); tests pin it. Empty: the shared random source.
  std::function<int(int total)> drawRandom;

  State CurState() const { return state_; }
  void CurState(State s);
  void TransitionToEndState();
  void UpdateButtonStates();

  void OnStartClick();
  void OnClickClose();
  CD_METHODS(OnStartClick, OnClickClose)

  void InitializePrizes();
  float GetCurClockwiseAngle() const;
  int GetPrizeNameByAngle(float angle) const;
  void PrepareEndState();
  void RotateNode();
  void LerpToNode();
  void GetReward(int rewardId);
  engine::Routine ShowReward(int rewardId);
  // Whether the reward popup is still running its steps.
  bool ShowingReward() const { return showingReward_ >= 0; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void BeginSpin();
  void RefreshStartSprite();
  void LogFirstSpin();
  void EndRewardShow();
  State state_ = State::None;
  int showingReward_ = -1;  // prize whose popup runs, -1 none
  bool initialized_ = false;
};

CD_ENUM_NAMES(TurntablePanel::State, "None", "Start", "Prepared", "End")
