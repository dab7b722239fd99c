#pragma once
// The first-run tutorial of the driving view: the popup shown until the player closes it, the task tips
// that end the tutorial, and the one-off felony and repair tips. The tutorial is over for good once the
// stored key "Guide" exists.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"

class TutorialPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(TutorialPanel, ANAVO_Component)

  static constexpr const char* kGuideKey = "Guide";
  static constexpr const char* kFelonyTipKey = "firstFelony";
  static constexpr const char* kDamageTipKey = "firstDamage";
  static constexpr float kTaskTipSeconds = 5;
  static constexpr float kButtonTipSeconds = 3;

  engine::Ref<engine::SceneObject> TutorialsPanel;  ///< the popup
  engine::Ref<engine::SceneObject> TaskGuidTips;
  engine::Ref<engine::SceneObject> GuidArrowObj;
  engine::Ref<engine::SceneObject> Btn_Repair;
  engine::Ref<engine::SceneObject> Btn_Clear;
  engine::Ref<engine::SceneObject> NosBtnObj;
  engine::Ref<engine::SceneObject> AddCoinBtnObj;
  engine::Ref<engine::SceneObject> HomeBtnObj;
  engine::Ref<engine::SceneObject> PauseBtnObj;
  engine::Ref<engine::SceneObject> FreeBtnTips;
  engine::Ref<engine::SceneObject> RepairBtnTips;

  CD_FIELDS(TutorialsPanel, TaskGuidTips, GuidArrowObj, Btn_Repair, Btn_Clear, NosBtnObj, AddCoinBtnObj, HomeBtnObj,
            PauseBtnObj, FreeBtnTips, RepairBtnTips)

  static bool GuideFinished();

  // The popup's button: the popup goes and the tutorial counts as finished.
  void HideTutorialsPanel();
  // The fail panel's close during the tutorial: the task tips, which end it.
  void EndGuid();
  void ShowFreeBtnTips();
  void ShowRepairTips();

  CD_METHODS(HideTutorialsPanel, EndGuid, ShowFreeBtnTips, ShowRepairTips)

  engine::Routine ShowTaskGuidTips();
  engine::Routine ShowFreeBtnTipsGuidTips();
  engine::Routine ShowRepairGuidTips();

  void Start() override;
  void Update() override;
  void OnDisable() override { felonyTipRunning_ = damageTipRunning_ = false; }

 private:
  bool felonyTipRunning_ = false;
  bool damageTipRunning_ = false;
};
