#pragma once
// The main menu's entry to the prize wheel, with the mileage bar toward the next draw.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Garage/TurntablePanel.h"

class TurntableButton : public engine::Component {
 public:
  CD_COMPONENT(TurntableButton, engine::Component)

  static constexpr const char* kMileageKey = "EndMileage";
  static constexpr int kDrawMileage = 200;

  engine::Ref<engine::Text> textMileage;
  engine::Ref<engine::Image> ImgMileage;  ///< filled toward the draw mileage
  engine::Ref<engine::SceneObject> pointObj;
  engine::Ref<engine::SceneObject> TipsObj;
  engine::Ref<::TurntablePanel> TurntablePanel;

  CD_FIELDS(textMileage, ImgMileage, pointObj, TipsObj, TurntablePanel)

  void OnClickGoTurntable();
  void ShowTurntablePanel();
  void OnClickShowTips();
  void Useprizedraw();
  void RefreshUI();
  CD_METHODS(OnClickGoTurntable, ShowTurntablePanel, OnClickShowTips, Useprizedraw, RefreshUI)

  TurntableButton() { SetReceivesUpdates(false); }
};
