#pragma once
// The gameplay scene's HUD: the result and busted panels the game framework switches, and the task state.
#include <string>

#include "city/Base/ANAVO_Manager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/UI/NewItemPanel.h"

class NAVO_Player;

class NAVO_UI_Manager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_UI_Manager, ANAVO_Manager)

  engine::Ref<engine::SceneObject> FailPanel;
  engine::Ref<::NewItemPanel> NewItemPanel;
  engine::Ref<engine::SceneObject> MissisonTip;
  engine::Ref<engine::SceneObject> TaskPanel;
  engine::Ref<engine::SceneObject> Btn_RestePoint;
  engine::Ref<engine::SceneObject> TaskInfoPanel;
  engine::Ref<engine::SceneObject> MarkerRewardCarPanel;
  engine::Ref<NAVO_Marker> newbieMarker;
  engine::Ref<engine::SceneObject> wreckedLabel;
  engine::Ref<engine::SceneObject> bustedLabel;

  std::string fineText;  ///< the fine on the busted label, without decimals
  engine::Ref<NAVO_Player> wreckedPlayer;

  CD_FIELDS(FailPanel, NewItemPanel, MissisonTip, TaskPanel, Btn_RestePoint, TaskInfoPanel, MarkerRewardCarPanel,
            newbieMarker, wreckedLabel, bustedLabel)

  // The cached HUD, else the first in the scene; nullptr when the scene has none (the menu).
  static NAVO_UI_Manager* Instance();

  void PlayerWrecked(NAVO_Player* player);
  void PlayerBusted(NAVO_Player* player);
  void PlayerReleased(NAVO_Player* player);
  // The revive button: the wrecked car goes and the selected car is spawned again.
  void Revive();
  void StartTask();
  void EndTask();
  void ResetAdInterval();

  CD_METHODS(Revive)
};
