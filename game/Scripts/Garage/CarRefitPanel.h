#pragma once
// The garage's refit page: colour, spoiler and wheel choices for the shown owned car, each with its lock,
// selection mark and buy button, and a fourth tab back to the cars page.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "vehicle/UI/VEKO_UI_Color.h"
#include "vehicle/UI/VEKO_UI_Spoiler.h"
#include "vehicle/UI/VEKO_UI_Wheel.h"

class CarRefitPanel : public engine::Component {
 public:
  CD_COMPONENT(CarRefitPanel, engine::Component)

  std::vector<engine::Ref<VEKO_UI_Color>> SetColorObjs;
  std::vector<engine::Ref<VEKO_UI_Spoiler>> SetSpolierObjs;  ///< index -1: no spoiler
  std::vector<engine::Ref<VEKO_UI_Wheel>> SetWheelsObjs;
  engine::Ref<engine::Button> colorBtn, spoilerBtn, wheelBtn, carsBtn;
  // A tab button's image: [0] normal, [1] the current tab.
  std::vector<std::shared_ptr<engine::Sprite>> ColorBtnSprites, SpoilerBtnSprites, WheelBtnSprites, CarsBtnSprites;
  engine::Ref<engine::SceneObject> ColorPanel, SpoilerPanel, WheelPanel, CarsPanel;
  engine::Ref<engine::SceneObject> ColorsBuyBtns, SpoilerBuyBtns, WheellBuyBtns;

  CD_FIELDS(SetColorObjs, SetSpolierObjs, SetWheelsObjs, colorBtn, spoilerBtn, wheelBtn, carsBtn, ColorBtnSprites,
            SpoilerBtnSprites, WheelBtnSprites, CarsBtnSprites, ColorPanel, SpoilerPanel, WheelPanel, CarsPanel,
            ColorsBuyBtns, SpoilerBuyBtns, WheellBuyBtns)

  void OnClickSetColorBtn();
  void OnClickSpoilerBtn();
  void OnClickWheelBtn();
  void OnClickCarsBtn();
  void OnClickSetColor(int i);
  void OnClickSetSpoiler(int i);
  void OnClickSetWheel(int i);
  void RefreshUI();
  CD_METHODS(OnClickSetColorBtn, OnClickSpoilerBtn, OnClickWheelBtn, OnClickCarsBtn, OnClickSetColor,
             OnClickSetSpoiler, OnClickSetWheel, RefreshUI)

  // Whether the scene's active player car has a spoiler manager (no car, or no customizer: no).
  bool ActiveCarHasSpoilers() const;
  // The spoiler tab is usable only for a car with spoilers; without them the colour tab becomes current.
  // The refit car buttons call this after choosing a car.
  void ApplySpoilerRule(bool switchTabWhenNone);

  void OnEnable() override;
  CarRefitPanel() { SetReceivesUpdates(false); }

 private:
  enum class Tab { Color, Spoiler, Wheel, Cars };
  void ShowTab(Tab tab);
};
