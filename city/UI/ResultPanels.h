/*
 * Five scene components whose button clicks turn a mission's end, an arrest, a wreck or a pause
 * into payments, adverts, restarts and scene changes. Each refreshes its view in OnEnable, but the
 * win reward has to be handed over through WinPanel::SetData. The sums to pay are kept in the
 * panels, not read back from their texts.
 */
#pragma once
// The panels that close a mission or an accident (win, fail, busted, wrecked) and the pause panel.
#include <memory>
#include <string>
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Shows the guide or the plain button set, by whether the first-run tutorial is done.
void NAVO_ShowGuideButtons(const engine::Ref<engine::SceneObject>& noGuide, const engine::Ref<engine::SceneObject>& guide);

class WinPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(WinPanel, ANAVO_Component)

  engine::Ref<engine::Text> TotalText, TotalText1;
  int reward = 0;        ///< the mission reward the buttons pay
  bool tripled = false;  ///< the tripled reward is being paid
  engine::Ref<engine::SceneObject> NoGuidBtn, GuidBtn;

  CD_FIELDS(TotalText, TotalText1, NoGuidBtn, GuidBtn)

  void SetData(int Total);
  void OnClickTripleCoin();
  void OnClickAgainGame();
  void OnClickClose();

  CD_METHODS(SetData, OnClickTripleCoin, OnClickAgainGame, OnClickClose)

  void OnEnable() override;
};

// Offers a fixed 500 whatever the mission was worth; OnEnable sets it again on each showing.
class FailPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(FailPanel, ANAVO_Component)

  static constexpr int kConsolation = 500;

  engine::Ref<engine::Text> TotalText;
  int reward = kConsolation;
  bool tripled = false;
  engine::Ref<engine::SceneObject> NoGuidBtn, GuidBtn;

  CD_FIELDS(TotalText, NoGuidBtn, GuidBtn)

  void OnClickTripleCoin();
  void RestartGame();
  void MainMenu();
  void OnClickClose();

  CD_METHODS(OnClickTripleCoin, RestartGame, MainMenu, OnClickClose)

  void OnEnable() override;
};

// The pay button can be used only if the player's money covered Fine() when the panel was enabled;
// a click that finds too little money falls back to the advert.
class BustedPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(BustedPanel, ANAVO_Component)

  engine::Ref<engine::SceneObject> BtnCoinFree;

  CD_FIELDS(BtnCoinFree)

  // felony * 50 of the current player; 0 without one.
  static float Fine();
  void OnClickCoinFree();
  void OnClickAdFree();

  CD_METHODS(OnClickCoinFree, OnClickAdFree)

  void OnEnable() override;

 private:
  // Plays the rewarded advert that both buttons may end in; the release comes only once it has
  // been watched.
  void RequestRelease();
};

// Two ways to the same revival: 2000 in money at once, or a watched advert.
class WreckedPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(WreckedPanel, ANAVO_Component)

  static constexpr int kRepairPrice = 2000;

  engine::Ref<engine::SceneObject> BtnCoinRepair;

  CD_FIELDS(BtnCoinRepair)

  void OnClickCoinRepair();
  void OnClickAdRepair();

  CD_METHODS(OnClickCoinRepair, OnClickAdRepair)

  void OnEnable() override;

 private:
  // Static, so the advert callback can still call it after the panel is gone.
  static void FirstRepair();
};

class PausedPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(PausedPanel, ANAVO_Component)

  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  engine::Ref<engine::Button> QualityLeftBtn, QualityRightBtn, ControlLeftBtn, ControlRightBtn;
  engine::Ref<engine::Image> QualityBg, ControlBg;
  // Indexes 0 to 2 are used: quality sprites run from the highest level to the lowest, control
  // sprites follow the stored value.
  Sprites QualitySprites, ControlSprites;
  // Indexed by quality level; a missing entry leaves the label unchanged.
  std::vector<std::string> QualityStrings;
  engine::Ref<engine::Text> Qualitytext;

  CD_FIELDS(QualityLeftBtn, QualityRightBtn, ControlLeftBtn, ControlRightBtn, QualityBg, ControlBg, QualitySprites,
            ControlSprites, QualityStrings, Qualitytext)

  void updateQualityUI();
  void updateControlUI();
  void OnClickQualityLeft();
  void OnClickQualityRight();
  void OnClickContinue();
  void OnClickClose();
  void OnClickHome();

  CD_METHODS(OnClickQualityLeft, OnClickQualityRight, OnClickContinue, OnClickClose, OnClickHome)

  void OnEnable() override;
};
