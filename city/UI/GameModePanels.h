#pragma once
// The menu's game-mode selector and the staged opponent search it opens for a race (no network).
#include "city/Base/ANAVO_Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class SelectGameModePanel : public ANAVO_Component {
 public:
  CD_COMPONENT(SelectGameModePanel, ANAVO_Component)

  engine::Ref<engine::Button> MissionBtn, RacingBtn;
  int selectedMode = 0;  ///< 0 mission, other values racing
  engine::Ref<engine::SceneObject> MatchPanel;
  engine::Ref<engine::Text> LevelText;

  CD_FIELDS(MissionBtn, RacingBtn, MatchPanel, LevelText)

  void OnClickMisssion();
  void OnClickRacing() {}
  void StartGame();

  CD_METHODS(OnClickMisssion, OnClickRacing, StartGame)

  void OnEnable() override;
};

class MatchPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(MatchPanel, ANAVO_Component)

  static constexpr int kLatestFind = 6;  ///< s left at which an opponent may first be found

  engine::Ref<engine::SceneObject> PKDIObj, VSObj, LeidaObj;
  engine::Ref<engine::Text> PkTiem;
  float matchTime = 10;
  engine::Ref<engine::SceneObject> MyInfoObj, OtherInfoObj;

  CD_FIELDS(PKDIObj, VSObj, LeidaObj, PkTiem, MyInfoObj, OtherInfoObj)

  void ShowLeidaObj();
  void StartGame();

  CD_METHODS(ShowLeidaObj, StartGame)

  void OnEnable() override;
  void Update() override;
};
