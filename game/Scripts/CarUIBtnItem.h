#pragma once
// One car of the menu's shop list: shows the car and switches the shop to it when clicked.
#include "city/UI/NAVO_UI_CarButton.h"

class CarUIBtnItem : public NAVO_UI_CarButton {
 public:
  CD_COMPONENT(CarUIBtnItem, NAVO_UI_CarButton)

  engine::Ref<engine::SceneObject> lockObj;    ///< shown while the car is not owned
  engine::Ref<engine::SceneObject> gantanhao;  ///< attention badge of a car not looked at yet

  CD_FIELDS(lockObj, gantanhao)

  engine::SceneObject* LockMark() override { return lockObj.get(); }
  engine::SceneObject* NewBadge() override { return gantanhao.get(); }

  void Init() {}
  void OnClikSelect();
  CD_METHODS(OnClikSelect)

  void Start() override;
};
