#pragma once
// The tutorial pointer: a darkening mask with one button lifted above it per step and a tip beside it; the
// last tip shows the task objective for a few seconds and ends the pointer.
#include <string>
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class GuideManager : public ANAVO_Component {
 public:
  CD_COMPONENT(GuideManager, ANAVO_Component)

  static constexpr float kStepDelay = 0.5f;  ///< s of game time before a step shows

  engine::Ref<engine::SceneObject> guid;  ///< the mask; the current button sits just above it
  std::vector<engine::Ref<engine::SceneObject>> buttons;  ///< one per step, in step order
  std::vector<engine::Ref<engine::SceneObject>> TipsObj;  ///< one per step; the last carries a text
  engine::Ref<engine::SceneObject> TipsObjparent;        ///< kept just above the current button
  std::string lastTipMessage = "This task objective is displayed here";
  float countdownSeconds = 3;

  CD_FIELDS(guid, buttons, TipsObj, TipsObjparent, lastTipMessage, countdownSeconds)

  int currentStep = 0;
  engine::Ref<engine::Text> tipText;
  bool stepping = false;
  bool countdownRunning = false;

  // A step's button: the next step, one at a time.
  void NextStep();
  void HideLastTipAndEndGuide();

  CD_METHODS(NextStep, HideLastTipAndEndGuide)

  engine::Routine NextStepWithDelay();
  engine::Routine CountdownAndHideLastTip();
  // What the last tip reads with `remaining` seconds left.
  static std::string LastTipText(const std::string& message, float remaining);

  void Start() override;
  void OnDisable() override { stepping = false; }
};
